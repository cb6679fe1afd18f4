/*
 * Fills a panel with one line for gems and one for coins. ShowRewards first hides both lines and
 * then turns back on the ones that the list pays, so an empty list leaves the panel without lines.
 * References that are not set are skipped.
 */
#include "ui/RewardReceived.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void RewardReceived::RewardReceivedUI::Describe(engine::Fields<RewardReceivedUI>& f) {
    f("gemsParent", &RewardReceivedUI::gemsParent);
    f("coinsParent", &RewardReceivedUI::coinsParent);
    f("gemsAmountText", &RewardReceivedUI::gemsAmountText);
    f("coinsAmountText", &RewardReceivedUI::coinsAmountText);
}

void RewardReceived::Describe(engine::Fields<RewardReceived>& f) {
    f("rewardReceivedUI", &RewardReceived::rewardReceivedUI);
}

void RewardReceived::ShowRewards(const std::vector<Reward>& rewards) {
    RewardReceivedUI& ui = rewardReceivedUI;
    if (ui.gemsParent) ui.gemsParent->SetActive(false);
    if (ui.coinsParent) ui.coinsParent->SetActive(false);
    for (const Reward& reward : rewards) {
        if (reward.currency == Currency::Gem) {
            if (ui.gemsParent) ui.gemsParent->SetActive(true);
            // The text is assigned, not summed: with gem rewards of 5 and then 10 the line reads
            // "+10".
            if (ui.gemsAmountText) ui.gemsAmountText->text = "+" + std::to_string(reward.amount);
        } else if (reward.currency == Currency::Coin) {
            if (ui.coinsParent) ui.coinsParent->SetActive(true);
            if (ui.coinsAmountText) ui.coinsAmountText->text = "+" + std::to_string(reward.amount);
        }
    }
}
