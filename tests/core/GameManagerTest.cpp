/*
 * Runs the started game and drives its GameManager directly: garage, level and cup choice,
 * pausing, time scale and the daily car index. The fixture starts a game for each test, and the
 * test then calls a manager method and reads back its flags. Some effects come at once and others
 * only in the next frame, so the tests call Frames where a frame has to pass. The day index at the
 * end is computed from a plain time and needs no running game.
 */
#include <gtest/gtest.h>
#include <memory>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/SceneController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "garage/MainMenuUI.h"
#include "services/NetChecker.h"
#include "support/StartedGame.h"

namespace {

class GameManagerTest : public ::testing::Test, protected test_support::StartedGame {
protected:
    // The StartedGame base is built before this body runs, so the manager already exists here.
    GameManagerTest() { gm = GameManager::Instance; }

    GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, SecondCopyDestroysItselfAndTheFirstKeepsItsState) {
    ASSERT_NE(gm, nullptr);
    gm->SelectedGlobalOrderNumber = 5;
    engine::GameObject* copy = engine::GameObject::Create("Second");
    copy->AddComponent<GameManager>();
    // The copy finds the first manager and removes itself within this frame, before anything can
    // see it as the Instance.
    Frames(1);
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(gm->SelectedGlobalOrderNumber, 5);
}

TEST_F(GameManagerTest, StartFixesTheFrameRateAndReturningPlayersGetThePreload) {
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::VSyncCount(), 0);
    EXPECT_TRUE(gm->isPreloadRoutineStarted);
}

TEST_F(GameManagerTest, ToggleGarageTwiceRaisesOnce) {
    int checks = 0;
    auto sub = gm->OnCheckForUncountedExperience.Add([&] { ++checks; });
    gm->ToggleGarage(true);
    // The garage is already open, so the repeated call must not raise the event again.
    gm->ToggleGarage(true);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(gm->IsGarageOpen);
    EXPECT_FALSE(gm->IsMainMenuOpen);
    EXPECT_EQ(gm->uiState(), UiState::Garage);
    EXPECT_TRUE(gm->Garage->ActiveSelf());
    gm->ToggleGarage(false);
    EXPECT_EQ(gm->uiState(), UiState::LevelSelection);
    EXPECT_FALSE(gm->Garage->ActiveSelf());
}

TEST_F(GameManagerTest, LevelButtonOpensTheGarageAtTheEndOfTheFrame) {
    gm->IsCup = true;
    gm->IsEvent = true;
    gm->OnLevelButtonClicked(0);
    // Checked before a frame has run: the click only requests the garage, and Frames(1) then opens
    // it.
    EXPECT_FALSE(gm->IsGarageOpen);
    Frames(1);
    EXPECT_TRUE(gm->IsGarageOpen);
    EXPECT_FALSE(gm->IsCup);
    EXPECT_TRUE(gm->IsEvent);  // kept as it was
}

TEST_F(GameManagerTest, GoingToTheBackgroundTwiceWithinAMinuteUploadsOnce) {
    // The start of the game may already have uploaded, so only the difference is compared.
    const int before = Common::NetChecker::Instance->UploadCount();
    engine::Application::ReportPause(true);
    engine::Application::ReportPause(false);
    // No frame runs between the two pauses, so the second falls well within the minute and is
    // skipped.
    engine::Application::ReportPause(true);
    engine::Application::ReportPause(false);
    EXPECT_EQ(Common::NetChecker::Instance->UploadCount(), before + 1);
}

TEST_F(GameManagerTest, TimeScaleChangesAreAnnounced) {
    int raised = 0;
    auto sub = gm->OnTimeScaleChanged.Add([&] { ++raised; });
    gm->SetTimeScale(0);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(raised, 1);
    // Puts the scale back, as a value of 0 would leave game time standing still.
    gm->SetTimeScale(1);
}

TEST_F(GameManagerTest, CupFlowWithoutAnOpenCupAndPastTheLastRace) {
    gm->OnCupRaceButtonClicked(3, 0);  // not open: nothing changes
    EXPECT_FALSE(gm->IsCup);
    EXPECT_EQ(gm->SelectedCupIndex, 0);

    auto cup = std::make_shared<CupDataSO>();
    // Two races on the same level, which is enough to go through the cup; the results then hold
    // one entry per race.
    cup->levelIDsInCup = {0, 0};
    auto cups = std::make_shared<CupDataHandlerSO>();
    cups->CupDatasArray.emplace_back(cup);
    gm->cupDataHandler.Set(cups);
    gm->OnCupRaceButtonClicked(0, 0);
    EXPECT_TRUE(gm->IsCup);
    EXPECT_EQ(cups->currentCupResults.roundResultsInOrder.size(), 2u);
    Frames(1);
    gm->OnNextCupRaceStartPressed();  // second race
    EXPECT_EQ(gm->CurrentCupLevelIndex, 1);
    Frames(10);
    // The index goes from 1 to 2, which equals the number of races, so the menu opens instead of a
    // third race. The index stays at 2.
    gm->OnNextCupRaceStartPressed();  // past the last: back to the menu
    EXPECT_EQ(gm->CurrentCupLevelIndex, 2);
    EXPECT_TRUE(gm->IsMainMenuOpen);
}

TEST_F(GameManagerTest, NextLevelOnTheLastMainLevelKeepsTheSelectionAndOpensTheMenu) {
    const LevelDataManager& levels = *LevelDataManager::Instance;
    // Bonus levels may stand at the end of the order, so the search steps back from the last index
    // to the last main level. It relies on there being at least one.
    int lastMain = levels.NumberOfLevels() - 1;
    while (levels.IsBonusLevel(lastMain)) --lastMain;
    gm->SelectedGlobalOrderNumber = lastMain;
    // Cleared first, so that finding it set afterwards shows SetNextLevel opened the menu.
    gm->IsMainMenuOpen = false;
    gm->SetNextLevel();
    EXPECT_EQ(gm->SelectedGlobalOrderNumber, lastMain);
    EXPECT_TRUE(gm->IsMainMenuOpen);
}

TEST_F(GameManagerTest, OpenMenuClearsTheFirstStartFlag) {
    LocalDataManager::Instance->SetIsFirstStart(true);
    gm->OpenMenu();
    EXPECT_FALSE(LocalDataManager::Instance->IsFirstStart());
    EXPECT_TRUE(MainMenuUI::Instance->gameObject().ActiveSelf());
}

struct DayCase {
    int y, mo, d, h, mi;
    int expected;
};

class FeatureCarDay : public ::testing::TestWithParam<DayCase> {};

// std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the result
// does not depend on the time zone of the machine.
std::int64_t WallClockSeconds(int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return static_cast<std::int64_t>(timegm(&t));
}

TEST_P(FeatureCarDay, CountsWholeDaysFromNoonOfDayZero) {
    const DayCase c = GetParam();
    EXPECT_EQ(GameManager::FeatureCarDayIndexAt(WallClockSeconds(c.y, c.mo, c.d, c.h, c.mi)), c.expected);
}

// Day 0 begins on 14 November 2022 at 12:00 and lasts until 11:59 the next day. Division goes
// towards zero: one minute before the start is still 0, and only 25 hours before it gives -1. A
// year later the index is 365.
INSTANTIATE_TEST_SUITE_P(Table, FeatureCarDay,
                         ::testing::Values(DayCase{2022, 11, 14, 12, 0, 0}, DayCase{2022, 11, 15, 11, 59, 0},
                                           DayCase{2022, 11, 15, 12, 0, 1}, DayCase{2022, 11, 14, 11, 59, 0},
                                           DayCase{2022, 11, 13, 11, 0, -1}, DayCase{2023, 11, 14, 12, 0, 365}));

}  // namespace
