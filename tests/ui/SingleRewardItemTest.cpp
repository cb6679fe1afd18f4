// A reward line: coins and gems with their icons and "+amount", anything
// beyond gems as an unlocked item; and the all-keys prize window of the main
// menu, whose two lines show what the prize paid.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/StartedGame.h"
#include "support/TestSession.h"
#include "ui/SecretKeyAmountChecker.h"
#include "ui/SingleRewardItem.h"
#include "ui/UiWindow.h"

namespace {

// Makes a separate object in the current world; the flag sets its starting visibility, so a test
// can begin from the opposite of what it expects.
engine::GameObject* Child(const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(active);
    return go;
}

TEST(SingleRewardItem, ShowsTheRewardsKindWithItsIconsAndAmount) {
    // The session comes first because the objects below are created in its world.
    app::GameSession session{test_support::TestSession{}};
    auto* item = engine::GameObject::Create("Item")->AddComponent<SingleRewardItem>();
    // A reference, so the links set through it land in the item itself.
    SingleRewardItem::UiLinks& ui = item->uiLinks;
    ui.rewardIconImage = Child("RewardIcon")->AddComponent<engine::Image>();
    ui.currencyIconImage = Child("CurrencyIcon")->AddComponent<engine::Image>();
    // The currency part starts hidden and the unlocked part shown, so the first row, gems, has to
    // switch both.
    ui.currencyParent = Child("Currency", false);
    ui.unlockedItemParent = Child("Unlocked");
    ui.amountText = Child("Amount")->AddComponent<engine::Text>();
    // Four separate blank sprites: the checks compare their addresses, so each picture must be its
    // own object.
    const auto coinIcon = std::make_shared<engine::Sprite>();
    const auto coinMark = std::make_shared<engine::Sprite>();
    const auto gemIcon = std::make_shared<engine::Sprite>();
    const auto gemMark = std::make_shared<engine::Sprite>();
    item->coinsRewardProperties.rewardIconSprite.Set(coinIcon);
    item->coinsRewardProperties.currencyIconSprite.Set(coinMark);
    item->gemsRewardProperties.rewardIconSprite.Set(gemIcon);
    item->gemsRewardProperties.currencyIconSprite.Set(gemMark);

    struct Case {
        RewardType type;
        int amount;
        bool currencyShown, unlockedShown;
        const engine::Sprite *icon, *mark;
    };
    // The order matters. The third row, a kind beyond gems, expects the coin pictures that the
    // second row put on the images, so it must follow the coins row.
    for (const Case c : {Case{RewardType::GEMS, 5, true, false, gemIcon.get(), gemMark.get()},
                         Case{RewardType::COINS, 250, true, false, coinIcon.get(), coinMark.get()},
                         Case{static_cast<RewardType>(2), 1, false, true, coinIcon.get(), coinMark.get()}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        item->SetRewardUi(c.type, c.amount);
        EXPECT_EQ(ui.currencyParent->ActiveSelf(), c.currencyShown);
        EXPECT_EQ(ui.unlockedItemParent->ActiveSelf(), c.unlockedShown);
        EXPECT_EQ(ui.rewardIconImage->sprite.Get(), c.icon);
        EXPECT_EQ(ui.currencyIconImage->sprite.Get(), c.mark);
        // The amount is written for the unlocked item too, as "+1", although its currency part is
        // hidden.
        EXPECT_EQ(ui.amountText->text, "+" + std::to_string(c.amount));
    }

    // Without pictures of its own the item keeps the images' own look.
    item->gemsRewardProperties.rewardIconSprite.Set(nullptr);
    // The images still carry the coin pictures here. The missing gem icon leaves the coin icon in
    // place, while the gem mark, which is set, replaces the coin mark: each image is handled by
    // itself.
    item->SetRewardUi(RewardType::GEMS, 5);
    EXPECT_EQ(ui.rewardIconImage->sprite.Get(), coinIcon.get());
    EXPECT_EQ(ui.currencyIconImage->sprite.Get(), gemMark.get());
}

TEST(SingleRewardItem, TheAllKeysWindowShowsThePrizeOnItsRewardLines) {
    test_support::StartedGame game;
    // The argument true extends the search to inactive objects.
    SecretKeyAmountChecker* checker = game.world->FindObjectOfType<SecretKeyAmountChecker>(true);
    ASSERT_NE(checker, nullptr) << "the main menu holds the all-keys check";
    ASSERT_TRUE(checker->coinPrizeItem && checker->gemPrizeItem);
    const int all = LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels();
    ASSERT_GT(all, 0);
    // One entry with as many elements as the levels have keys. All its values are 0, which is
    // enough because the count goes by the list's length.
    PlayfabDataManager::Instance->PlayerData.SecretCollectibles["keys"] = std::vector<int>(all);
    // A last completed total of 0 lies below the present one, so the prize is due.
    LocalDataManager::Instance->SetSecretKeysAmountLastTimePlayerReachedMaximumKeyAmount(0);
    checker->ChekcIfAllKeysAreCollected();
    ASSERT_TRUE(checker->AllAvailableKeysCollectedUiWindow->gameObject().ActiveInHierarchy());
    // Both pairs must have the same type for the loop's list, so the amounts stay plain literals;
    // the comparison with the text is by content.
    for (const auto& [item, amount] :
         {std::pair{checker->coinPrizeItem.Get(), "+5000"}, std::pair{checker->gemPrizeItem.Get(), "+100"}}) {
        EXPECT_EQ(item->uiLinks.amountText->text, amount);
        EXPECT_TRUE(item->uiLinks.currencyParent->ActiveInHierarchy());
        // Asks for the part's own switch, since a hidden parent would make the hierarchy check
        // pass as well.
        EXPECT_FALSE(item->uiLinks.unlockedItemParent->ActiveSelf());
    }
}

}  // namespace
