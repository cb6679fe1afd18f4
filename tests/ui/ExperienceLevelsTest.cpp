// Experience levels: the curve, how long the bar counts a gain, the shown
// experience the bar starts from, and the level-up screen's payment.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/ExperienceLevelSlider.h"
#include "ui/ExperienceLevelUpUI.h"

namespace {

// All levels in the table are 3500 wide, and a limit belongs to the level it opens: 3499 is still
// level 1 with a nearly full bar, 3500 is level 2 with an empty one. For 5250 the bar shows (5250
// - 3500) / 3500 = 0.5.
TEST(ExperienceCurve, LevelsAndBarFractions) {
    struct Case {
        float xp;
        int level;
        float fraction;
    };
    for (const Case c :
         {Case{0, 1, 0}, Case{3499, 1, 3499.0f / 3500}, Case{3500, 2, 0}, Case{7000, 3, 0}, Case{5250, 2, 0.5f}}) {
        EXPECT_EQ(ExperienceHelpers::GetLevelByExperience(c.xp), c.level) << c.xp;
        EXPECT_FLOAT_EQ(ExperienceHelpers::GetExperienceSliderValue(c.xp), c.fraction) << c.xp;
    }
    // The need for a level is the total from zero, not the step from the level before, so level 3
    // asks for 2 x 3500.
    EXPECT_EQ(ExperienceHelpers::GetExperienceNeededForLevel(1), 0);
    EXPECT_EQ(ExperienceHelpers::GetExperienceNeededForLevel(3), 7000);
}

/// A game manager, a save store and a profile; bars and screens are added by the tests.
class ExperienceBar : public ::testing::Test {
protected:
    ExperienceBar() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        // The data object sleeps while it is put together, so that the profile has its car part
        // storage by the time it wakes.
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        game = root->AddComponent<GameManager>();
        root->SetActive(true);
        // The profile loads its save on its first frame.
        world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
        // Cleared after the save has loaded, since loading could set them again. The tests can
        // then compare coins and gems with the rewards themselves.
        profile->SetCoins(0);
        profile->SetGems(0);
    }

    /// A bar that has shown `from` experience, with `to` in the profile.
    ExperienceLevelSlider* Bar(int from, int to, bool withScreen) {
        store->SetPreviousShownExperience(static_cast<float>(from));
        // The profile keeps its experience between the cases of one test, so the difference is
        // added, and it can be negative: going from 3900 to 3819 adds -81.
        profile->AddXP(to - profile->XP());
        engine::GameObject* go = engine::GameObject::Create("Bar");
        // The bar stays asleep until its level-up screen is attached.
        go->SetActive(false);
        auto* bar = go->AddComponent<ExperienceLevelSlider>();
        if (withScreen) {
            engine::GameObject* screenGo = engine::GameObject::Create("LevelUp");
            // The level-up screen starts hidden, and bar and screen are given references to each
            // other, because the bar pauses for the screen and the screen lets the bar go on.
            screenGo->SetActive(false);
            screen = screenGo->AddComponent<ExperienceLevelUpUI>();
            screen->celebrationAfterSeconds = 0.5f;
            screen->experienceLevelSlider = bar;
            bar->LevelUpCanvas = screenGo;
        }
        go->SetActive(true);
        return bar;
    }
    /// Seconds of 1/60 s frames until the count is over (at most a minute); the level-up screen closes at once
    /// after `screenSeconds` when there is one.
    double CountSeconds(ExperienceLevelSlider& bar, double screenSeconds = 0) {
        double seconds = 0;
        double onScreen = 0;
        while ((bar.countInProgress || bar.pausedForLevelUp) && seconds < 60) {
            world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
            // Frames spent on the level-up screen go to `onScreen` and not to the result, so the
            // returned time is that of the counting alone. Closing the screen is what lets the
            // count resume, and the timer restarts for the next level.
            if (bar.pausedForLevelUp) {
                onScreen += engine::FrameLoop::HeadlessFrameSeconds;
                if (onScreen >= screenSeconds) {
                    screen->OnWholeLevelUpThingieFInished();
                    onScreen = 0;
                }
                continue;
            }
            seconds += engine::FrameLoop::HeadlessFrameSeconds;
        }
        return seconds;
    }

    // Declared before `world` so that it exists when the world is made and is removed only after
    // the world is gone; the save files of these tests stay inside it.
    engine::test::TempDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    GameManager* game = nullptr;
    ExperienceLevelUpUI* screen = nullptr;
};

// A count is cut at each level limit and every piece takes 0.9 s however much it covers. From 3000
// to 7700 the pieces are 3000 to 3500, 3500 to 7000 and 7000 to 7700, which gives 2.7 s and two
// level-ups.
TEST_F(ExperienceBar, EverySegmentCountsInTheSameTimeAndStopsAtEachLevel) {
    struct Case {
        const char* name;
        int from, to;
        double seconds;
        int levelsReached;
    };
    for (const Case c : {Case{"within a level", 1000, 1800, 0.9, 0}, Case{"3400 to 3900", 3400, 3900, 1.8, 1},
                         Case{"3499 to 3819", 3499, 3819, 1.8, 1}, Case{"two levels", 3000, 7700, 2.7, 2}}) {
        SCOPED_TRACE(c.name);
        ExperienceLevelSlider* bar = Bar(c.from, c.to, true);
        bar->ExperienceNotYetReceivedCheck();
        // Coins carry over from case to case, so each case compares with what it started from.
        const int before = profile->Coins();
        // The screen stays up for 1.0 s, longer than its 0.5 s celebration, so the celebration and
        // the closing both happen and must still pay only once. The tolerance is between three and
        // four frames.
        EXPECT_NEAR(CountSeconds(*bar, 1.0), c.seconds, 0.06);
        EXPECT_EQ(bar->currentShownExperienceLevel, ExperienceHelpers::GetLevelByExperience(c.to));
        EXPECT_FLOAT_EQ(store->PreviousShownExperience(profile->XP()), static_cast<float>(c.to));
        EXPECT_EQ(profile->Coins() - before, 250 * c.levelsReached) << "each level reached pays once";
        // The old bar is put to sleep so that it takes no part in the next case, which makes its
        // own.
        bar->gameObject().SetActive(false);
    }
}

TEST_F(ExperienceBar, ALevelUpScreenClosedBeforeItsCelebrationStillPaysOnce) {
    ExperienceLevelSlider* bar = Bar(3400, 3900, true);
    bar->ExperienceNotYetReceivedCheck();
    CountSeconds(*bar, 0.1);  // closed long before the 0.5 s celebration
    EXPECT_EQ(profile->Coins(), ExperienceLevelUpUI::coinRewardPerLevelUp);
    EXPECT_EQ(profile->Gems(), ExperienceLevelUpUI::gemRewardPerLevelUp);
    // Showing and closing the screen again for the same count pays nothing more.
    screen->gameObject().SetActive(false);
    EXPECT_EQ(profile->Coins(), ExperienceLevelUpUI::coinRewardPerLevelUp);
}

TEST_F(ExperienceBar, TheShownExperienceNeverLiesAboveTheProfileAndAFreshCounterSkipsABigRestore) {
    struct Case {
        float stored;
        int xp;
        float shown;
    };
    // The stored value is held between 0 and the profile's experience: 900 with 800 gives 800, and
    // -5 gives 0. A stored 0 counts up over at most one level's worth, so 3500 still starts at 0
    // while 3501 is shown at once.
    for (const Case c : {Case{500, 800, 500}, Case{900, 800, 800}, Case{0, 3500, 0}, Case{0, 3501, 3501},
                         Case{0, 20000, 20000}, Case{-5, 100, 0}}) {
        store->SetPreviousShownExperience(c.stored);
        EXPECT_FLOAT_EQ(store->PreviousShownExperience(c.xp), c.shown) << c.stored << " with " << c.xp;
        EXPECT_FLOAT_EQ(store->PreviousShownExperience(c.xp), c.shown) << "the correction is stored";
    }
}

}  // namespace
