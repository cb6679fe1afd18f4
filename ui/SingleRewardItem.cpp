#include "ui/SingleRewardItem.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SingleRewardItem::UiLinks::Describe(engine::Fields<UiLinks>& f) {
    f("rewardIconImage", &UiLinks::rewardIconImage);
    f("currencyIconImage", &UiLinks::currencyIconImage);
    f("currencyParent", &UiLinks::currencyParent);
    f("unlockedItemParent", &UiLinks::unlockedItemParent);
    f("amountText", &UiLinks::amountText);
    f("unlockedText", &UiLinks::unlockedText);
}

void SingleRewardItem::RewardProperties::Describe(engine::Fields<RewardProperties>& f) {
    f("rewardType", &RewardProperties::rewardType);
    f("rewardIconSprite", &RewardProperties::rewardIconSprite);
    f("currencyIconSprite", &RewardProperties::currencyIconSprite);
}

void SingleRewardItem::Describe(engine::Fields<SingleRewardItem>& f) {
    f("uiLinks", &SingleRewardItem::uiLinks);
    f("coinsRewardProperties", &SingleRewardItem::coinsRewardProperties);
    f("gemsRewardProperties", &SingleRewardItem::gemsRewardProperties);
}

void SingleRewardItem::SetRewardUi(RewardType rt, int rewardedAmount) {
    const RewardProperties& properties = rt == RewardType::GEMS ? gemsRewardProperties : coinsRewardProperties;
    const bool currency = rt == RewardType::COINS || rt == RewardType::GEMS;
    if (uiLinks.currencyParent) uiLinks.currencyParent->SetActive(currency);
    if (uiLinks.unlockedItemParent) uiLinks.unlockedItemParent->SetActive(static_cast<int>(rt) > 1);
    // An item without pictures of its own keeps the images' plain look.
    if (uiLinks.rewardIconImage && properties.rewardIconSprite.Get())
        uiLinks.rewardIconImage->sprite = properties.rewardIconSprite;
    if (uiLinks.currencyIconImage && properties.currencyIconSprite.Get())
        uiLinks.currencyIconImage->sprite = properties.currencyIconSprite;
    if (uiLinks.amountText) uiLinks.amountText->text = "+" + std::to_string(rewardedAmount);
}
