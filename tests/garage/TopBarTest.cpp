// The menus' top bars and the small coin counter, in the started game: the
// menu bar counts the wallet up (and shows a drop at once), holds an increase
// while a reward ceremony runs, refuses bad names in its change-name panel
// and stores a good one in the profile; the garage bar follows the wallet
// both ways; the coin counter counts a gain in ticks.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/Utf8.h"
#include "garage/CoinInfo.h"
#include "garage/MainMenuUI.h"
#include "garage/MenuTopUI.h"
#include "garage/MyTopMenu.h"
#include "support/StartedGame.h"
#include "ui/ExperienceLevelUpUI.h"

namespace {

using engine::UiAutomation;

// The StartedGame base brings the game up, and the tests then change the wallet or profile and
// read the bars' public fields. Base classes are constructed before members, so the singletons
// must be ready by the time the three references are bound. gtest builds a new fixture for each
// test, so the references are not carried from one test to the next.
class TopBar : public ::testing::Test, protected test_support::StartedGame {
protected:
    TopBar()
        : bar(*MainMenuUI::Instance->gameObject().GetComponentInChildren<MenuTopUI>()),
          profile(*PlayfabDataManager::Instance),
          game(*GameManager::Instance) {}
    // Sixty frames make one second here. Adding 0.5 before the cast rounds to the nearest frame,
    // so Seconds(0.45) runs 27 frames even if the product lands just under 27.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    MenuTopUI& bar;
    PlayfabDataManager& profile;
    GameManager& game;
};

// The waits add up to 1 + 24 + 42 = 67 frames, just over a second. The amount must lie strictly
// between 0 and 300 after 25 frames and be exactly 300 at the end.
TEST_F(TopBar, ACoinGainCountsUpWithinASecondAndADropShowsAtOnce) {
    profile.SetCoins(300);
    Frames(1);
    EXPECT_LT(bar.currentShownCoinAmount, 300) << "the count starts slowly";
    Seconds(0.4);
    EXPECT_GT(bar.currentShownCoinAmount, 0);
    EXPECT_LT(bar.currentShownCoinAmount, 300);
    Seconds(0.7);
    EXPECT_EQ(bar.currentShownCoinAmount, 300);
    EXPECT_EQ(bar.CoinText->text, "300");
    // The finished count is also recorded in the local data, which is what tells already shown
    // coins from uncounted ones.
    EXPECT_EQ(LocalDataManager::Instance->PreviouslyShownCoins(), 300);

    profile.SetCoins(120);  // a purchase
    // No frame runs between SetCoins and this check, so the drop has to reach the bar within the
    // call itself.
    EXPECT_EQ(bar.currentShownCoinAmount, 120) << "a drop is not counted down";
    EXPECT_EQ(bar.CoinText->text, "120");

    profile.SetGems(40);
    Seconds(1.1);
    EXPECT_EQ(bar.NoteText->text, "40");
    EXPECT_EQ(LocalDataManager::Instance->PreviouslyShownGems(), 40);
}

// The flag keeps the bar's goal at the old amount although the profile already holds 700. Lowering
// the flag comes first, then CheckForUncountedCoins raises the goal to 700 at once, and the shown
// amount follows over the next frames.
TEST_F(TopBar, DuringARewardCeremonyAGainWaitsUntilTheGameManagerAsksForIt) {
    profile.SetCoins(100);
    Seconds(1.1);
    ASSERT_EQ(LocalDataManager::Instance->PreviouslyShownCoins(), 100);
    game.CoinRewardRitualTriggeredOnlyManually = true;
    profile.SetCoins(700);
    EXPECT_EQ(bar.goalCoinAmount, 100) << "no count starts";
    EXPECT_EQ(bar.currentShownCoinAmount, 100);
    game.CoinRewardRitualTriggeredOnlyManually = false;
    game.CheckForUncountedCoins();
    EXPECT_EQ(bar.goalCoinAmount, 700);
    Frames(1);
    EXPECT_GT(bar.currentShownCoinAmount, 100);
    EXPECT_LT(bar.currentShownCoinAmount, 700) << "counted up, not snapped";
    Seconds(1.1);
    EXPECT_EQ(bar.CoinText->text, "700");
}

TEST_F(TopBar, TheMenusExperienceBarCountsNewExperienceAndTheTopBarFollowsIt) {
    // Half a level (1750 of 3500) counts up in 0.9 s.
    profile.AddXP(1750);
    // Frame 27 is the middle of a 0.9 s count, so the wide range of 0.05 to 0.45 rules out both a
    // bar that never moved and one that jumped to 0.5.
    Seconds(0.45);
    EXPECT_GT(bar.experienceSlider->Value(), 0.05f);
    EXPECT_LT(bar.experienceSlider->Value(), 0.45f) << "counted, not snapped";
    Seconds(0.6);
    EXPECT_NEAR(bar.experienceSlider->Value(), 0.5f, 1e-4f);
    EXPECT_EQ(bar.ExperienceLevelText->text, "1");
    EXPECT_EQ(LocalDataManager::Instance->PreviousShownExperience(profile.XP()), 1750.0f);
    // Past a level: the count stops at the next level's threshold for the level-up screen, and goes on once
    // the screen is closed.
    profile.AddXP(3500);
    // The two gains add up to 5250, which is 1750 past the first threshold of 3500. That is why
    // the test ends on level 2 with the bar half full again.
    Seconds(1.5);
    ExperienceLevelUpUI* levelUp = world->FindObjectOfType<ExperienceLevelUpUI>(true);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_TRUE(levelUp->gameObject().ActiveInHierarchy());
    // The finishing callback is called directly, so the test does not wait for the screen's own
    // animation. Without it the count would stay held at the threshold.
    levelUp->OnWholeLevelUpThingieFInished();
    Seconds(1.5);
    EXPECT_EQ(bar.ExperienceLevelText->text, "2");
    EXPECT_NEAR(bar.experienceSlider->Value(), 0.5f, 1e-4f);
}

TEST_F(TopBar, TheChangeNamePanelCutsRefusesAndStoresNames) {
    // Known texts make the expected errors predictable. The banned-mark message is a beginning
    // that the panel completes, with "be" and the name for a banned word, or with "have" and the
    // marks.
    bar.NameTooShortMessage = "too short";
    bar.NameContainsBannedMarkMessage = "Your name can't ";
    struct Case {
        const char* label;
        std::string typed;
        std::string field;  // what the field holds a frame later
        std::string error;  // "" when accepted
    };
    // Names are cut to 12 characters, not bytes: the 13 Chinese characters take 39 bytes in UTF-8
    // and keep 12 characters, or 36 bytes. Three characters are the shortest accepted length. A
    // banned word counts only as the whole name, so "Bassist" passes, while a mark is refused even
    // inside a longer name.
    const Case cases[] = {
        {"15 characters", "Abcdefghijklmno", "Abcdefghijkl", ""},
        {"2 characters", "Ab", "Ab", "too short"},
        {"3 characters", "Abe", "Abe", ""},
        {"a banned word", "Ass", "Ass", "Your name can't be \"Ass\"!"},
        {"a word that only holds one", "Bassist", "Bassist", ""},
        {"the first mark", "Ann:!>", "Ann:!>", "Your name can't have \":!>\" or \",!>\"!"},
        {"the second mark", "Ann,!>x", "Ann,!>x", "Your name can't have \":!>\" or \",!>\"!"},
        {"13 Chinese characters", "一二三四五六七八九十百千万", "一二三四五六七八九十百千", ""},
        {"markup", "<b>Bo</b>", "<b>Bo</b>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Read anew for each case because accepted names change the profile. After the first case
        // stores "Abcdefghijkl", the refused "Ab" must leave exactly that name in place.
        const std::string before = profile.PlayerName();
        ASSERT_TRUE(UiAutomation::Click("BtnPlayerName"));
        ASSERT_TRUE(bar.isChangingName);
        ASSERT_TRUE(UiAutomation::Type("NameInput", c.typed));
        // The field is cut and the error shown a frame after typing, before the set button is
        // clicked.
        Frames(1);
        EXPECT_EQ(bar.NameInputField->text, c.field);
        EXPECT_EQ(engine::Utf8::Length(bar.NameInputField->text), engine::Utf8::Length(c.field)) << "whole characters";
        engine::GameObject& error = *bar.ChangeNamePanelTooShortNameErrorMessage;
        EXPECT_EQ(error.ActiveSelf(), !c.error.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(error.GetComponentInChildren<engine::Text>(true)->text, c.error);
        }
        // The click itself must land for refused names too. The refusal shows in the panel staying
        // open, not in a dead button.
        ASSERT_TRUE(UiAutomation::Click("BtnSetName"));
        if (c.error.empty()) {
            EXPECT_FALSE(bar.ChangeNamePanel->ActiveSelf());
            EXPECT_EQ(bar.PlayerNameText->text, c.field);
            EXPECT_FALSE(bar.PlayerNameText->supportRichText) << "shown literally";
            // Stored in the profile and, a frame later, in its snapshot.
            EXPECT_EQ(profile.PlayerName(), c.field);
            Frames(1);
            const auto snapshot = LocalDataManager::Instance->SnapshotJson();
            ASSERT_TRUE(snapshot);
            EXPECT_NE(snapshot->find("\"PlayerName\""), std::string::npos);
            // The markup name is searched by its inner "Bo" alone, so the check does not depend on
            // how the JSON writes angle brackets and slashes.
            EXPECT_NE(snapshot->find(c.field == "<b>Bo</b>" ? "Bo" : c.field), std::string::npos) << *snapshot;
        } else {
            EXPECT_TRUE(bar.ChangeNamePanel->ActiveSelf()) << "a refused name changes nothing";
            EXPECT_EQ(profile.PlayerName(), before);
            // A refusal leaves the panel open, so it is closed here and the next case can start
            // from the name button.
            ASSERT_TRUE(UiAutomation::Click("BtnCloseName"));
        }
    }
}

TEST_F(TopBar, TheGarageBarFollowsTheWalletBothWays) {
    game.ToggleGarage(true);
    Frames(2);
    auto* top = game.Garage->GetComponentInChildren<Common::MyTopMenu>();
    ASSERT_NE(top, nullptr);
    profile.SetCoins(500);
    Frames(70);
    EXPECT_EQ(top->m_lbCoin->text, "500");
    profile.SetCoins(100);
    Frames(1);
    // One frame after the drop the label must hold a number strictly between 100 and 500. The next
    // 70 frames, a little over a second, finish the count.
    const int between = std::stoi(top->m_lbCoin->text);
    EXPECT_LT(between, 500);
    EXPECT_GT(between, 100) << "counted down, unlike the menu's bar";
    Frames(70);
    EXPECT_EQ(top->m_lbCoin->text, "100");
    EXPECT_EQ(top->m_lbKey->text, MenuTopUI::KeyText());
}

TEST_F(TopBar, TheCoinCounterCountsAGainInTicks) {
    struct Case {
        int gain, step, ticks;
    };
    // The gain divided by the step gives the ticks: 300 / 10 = 30 and 7 / 1 = 7. The 1.5 s are
    // shared among them, so a tick comes every 0.05 s, or three frames, in the first case and
    // about every 13 frames in the second.
    const Case cases[] = {{300, 10, 30}, {7, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        profile.SetCoins(1000);
        engine::GameObject* go = engine::GameObject::Create("Counter");
        go->AddComponent<engine::RectTransform>();
        engine::GameObject* label = engine::GameObject::Create("Amount");
        label->transform().SetParent(&go->transform(), false);
        auto* text = label->AddComponent<engine::Text>();
        // The label is already in place under the counter when CoinInfo is added. The test never
        // hands the text over, so CoinInfo has to find it by itself.
        auto* info = go->AddComponent<CoinInfo>();
        info->showIncreaseAnimation = true;
        Frames(1);
        ASSERT_EQ(text->text, "1000");
        profile.SetCoins(1000 + c.gain);
        Frames(1);
        EXPECT_EQ(info->coinsToIncBetwTicks, c.step);
        EXPECT_FLOAT_EQ(info->timeBetweenTicks, 1.5f / static_cast<float>(c.ticks));
        EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 1.3f - info->deltaScale) << "it pops";
        int ticks = 0, frames = 0;
        std::string shown = text->text;
        // The limit of 600 frames ends the loop if the animation never stops. Each change of text
        // counts as one tick, so two steps taken in one frame would fail the amount check below.
        while (info->isAnimating && frames < 600) {
            Frames(1);
            ++frames;
            if (text->text != shown) {
                ++ticks;
                // After tick 3 of the first case the label must read 1030. The minimum keeps the
                // expected amount from passing the full gain.
                EXPECT_EQ(std::stoi(text->text), 1000 + std::min(ticks * c.step, c.gain));
                shown = text->text;
            }
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(text->text, std::to_string(1000 + c.gain));
        EXPECT_LE(frames, 130) << "about 1.5 s at one tick a few frames apart";
        engine::World::Current().Destroy(go);
    }
}

}  // namespace
