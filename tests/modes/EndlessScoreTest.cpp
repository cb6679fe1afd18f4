// The endless score: distance, flips and flame wheels times the multiplier,
// the run-end records, the statistics and the points tasks.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/CarPartStorageSO.h"
#include "core/IDailyTasks.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessStatsManager.h"
#include "services/EndlessRankManager.h"
#include "support/TestSession.h"

namespace {

// Checks how an endless run turns driving, flips and flame rings into points, and what the end of
// a run writes to the saved records. The fixture builds two data managers, then the rank, points
// and statistics managers, in one game session; the tests call them directly and read their public
// fields. Points are earned in the points manager, and EndRun carries a score on into the profile,
// the local store and the rank board's request flag. TaskReports takes the place of the daily
// tasks and keeps what it is told, so the last test can compare it with the score.
class TaskReports final : public IDailyTasks {
public:
    // Reports arrive through the shared Instance, so they are collected only while this object
    // lives; the destructor clears the pointer so that nothing later reaches a dead local.
    TaskReports() { Instance = this; }
    ~TaskReports() { Instance = nullptr; }
    // Keeps the order of arrival, which the last test relies on, and drops the third argument.
    void CompleteDailyTask(DailyTaskType type, int amount, int) override { reports.push_back({type, amount}); }
    void SaveProgress() override {}
    std::vector<std::pair<DailyTaskType, int>> reports;
};

class EndlessScoreTest : public ::testing::Test {
protected:
    // The data managers join an inactive root, so the part storage is already set when the root is
    // switched on. The other managers are created only after that.
    EndlessScoreTest() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        root->SetActive(true);
        rank = engine::GameObject::Create("Rank")->AddComponent<Common::EndlessRankManager>();
        points = engine::GameObject::Create("Points")->AddComponent<EndlessPointManager>();
        stats = engine::GameObject::Create("Stats")->AddComponent<EndlessStatsManager>();
        session.World().Tick(1.0 / 60);
    }
    /// A run that ends with `score` points.
    void EndRun(float score) {
        // Overwrites the total instead of earning it, so record tests need no driving. Distance
        // and ring counts stay as the test set them, and CheckPlayerPoints stores those too.
        points->points = score;
        points->CheckPlayerPoints();
    }

    // Members are destroyed in reverse order, so the folder is made before the session and
    // outlives it.
    engine::test::TempDataFolder data;
    app::GameSession session{test_support::TestSession{}};
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    Common::EndlessRankManager* rank = nullptr;
    EndlessPointManager* points = nullptr;
    EndlessStatsManager* stats = nullptr;
};

TEST_F(EndlessScoreTest, DistanceEarnsByTheSpeedAlongXTimesTheMultiplier) {
    struct Case {
        float multiplier;
        float earned;
    };
    for (const Case c : {Case{1, 2}, Case{3, 6}}) {
        SCOPED_TRACE(c.multiplier);
        // Both totals and all three x marks go back to zero; otherwise the second case's move to x
        // = 1 would cover ground already paid for.
        points->points = points->pointsFromDistanceDuringRun = 0;
        points->playerStartX = points->playerLastX = points->playerXforDist = 0;
        points->ChangePointMultiplier(c.multiplier);
        points->Track(1, 20, true);  // one unit forward at 20 units a second
        EXPECT_FLOAT_EQ(points->points, c.earned);
        // No flip or ring took part, so the distance share must equal the whole total.
        EXPECT_FLOAT_EQ(points->pointsFromDistanceDuringRun, points->points);
    }
}

// The car covers 10 + 6 + 6 = 22 units but ends at x = 10, so the distance is 10 and the second
// pass from 4 to 10 pays nothing.
TEST_F(EndlessScoreTest, DrivingBackAndForwardAgainEarnsTheStretchOnce) {
    points->playerStartX = points->playerLastX = points->playerXforDist = 0;
    points->Track(10, 10, true);
    const float once = points->points;
    points->Track(4, -10, true);
    points->Track(10, 10, true);
    EXPECT_FLOAT_EQ(points->points, once);
    EXPECT_FLOAT_EQ(points->distance, 10) << "the distance is net";
    // One unit past the furthest point is new ground and pays again, so the backtracking has not
    // stopped the earning for good.
    points->Track(11, 10, true);
    EXPECT_GT(points->points, once);
}

TEST_F(EndlessScoreTest, FlipsEarnTenFifteenAndTwentyAndARingFiveTimesTheMultiplier) {
    points->ChangePointMultiplier(2);
    const float expected[] = {20, 30, 40};
    for (int k = 1; k <= 3; ++k) {
        const float before = points->points;
        // Only k = 2 passes true, a back flip. At multiplier 2 it earns 30, while the front flips
        // k = 1 and k = 3 earn 20 + 40 = 60, the two shares checked at the end.
        points->OnFlip(k % 2 == 0, k);
        EXPECT_FLOAT_EQ(points->points - before, expected[k - 1]) << "flip " << k;
    }
    const float before = points->points;
    points->OnFlameWheel();
    EXPECT_FLOAT_EQ(points->points - before, 10);
    EXPECT_EQ(points->flameWheelsCollected, 1);
    EXPECT_EQ(points->GetPointsWithCurrentMultiplier(5), 10);
    EXPECT_FLOAT_EQ(points->pointsFromBackFlipsDuringRun, 30);
    EXPECT_FLOAT_EQ(points->pointsFromFrontFlipsDuringRun, 60);
}

TEST_F(EndlessScoreTest, AFlipIsCountedTripleOrDoubleNeverBoth) {
    struct Case {
        int count;
        int doubles;
        int triples;
    };
    // Only a count of exactly 2 is a double and exactly 3 a triple; a count of 4 is neither.
    for (const Case c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 0, 1}, Case{4, 0, 0}}) {
        SCOPED_TRACE(c.count);
        // Just these two counters restart per case. The flip totals run on through all four cases.
        store->SetEndlessDoubleFlipsAlltime(0);
        store->SetEndlessTripleFlipsAlltime(0);
        stats->FlipDone(true, c.count);
        EXPECT_EQ(store->EndlessDoubleFlipsAlltime(), c.doubles);
        EXPECT_EQ(store->EndlessTripleFlipsAlltime(), c.triples);
    }
    // Each FlipDone call adds one flip whatever its count, so the total is 4 and not 1 + 2 + 3 + 4
    // = 10.
    EXPECT_EQ(store->EndlessFlipsAlltime(), 4);
    EXPECT_EQ(store->EndlessBackFlipsAlltime(), 4);
}

TEST_F(EndlessScoreTest, ANewBestIsStoredAndUploadedAnEqualOneChangesNothing) {
    EndRun(120);
    EXPECT_EQ(profile->PlayerData.endlessBestScore, 120);
    EXPECT_TRUE(rank->ForceReqRankData) << "a new best goes to the board";
    // Lowered by hand, so that an upload request from the equal run would show.
    rank->ForceReqRankData = false;
    EndRun(120);
    EXPECT_EQ(profile->PlayerData.endlessBestScore, 120);
    // Holds the best that stood before the latest run, here the first run's 120.
    EXPECT_EQ(points->previousPointsHighScore, 120);
    EXPECT_FALSE(rank->ForceReqRankData);
}

TEST_F(EndlessScoreTest, ABestOfADayThatIsOverYieldsToTodaysRun) {
    // Times are in milliseconds. A day and a half back always lies on an earlier date, whatever
    // the hour the test runs at.
    const double yesterday = Common::MyTimeUtils::Now() - 86400000.0 * 1.5;
    profile->PlayerData.endlessTodayBestScore = 900;
    profile->PlayerData.endlessTodayBestScoreTime = yesterday;
    EndRun(50);
    EXPECT_EQ(profile->PlayerData.endlessTodayBestScore, 50);
    EXPECT_TRUE(Common::MyTimeUtils::IsToday(profile->PlayerData.endlessTodayBestScoreTime));
    // The outdated 900 counts as no best at all, so the run was compared with 0.
    EXPECT_EQ(points->previousDailyPointsHighScore, 0);
    // Today's best of today holds against a lower run.
    EndRun(40);
    EXPECT_EQ(profile->PlayerData.endlessTodayBestScore, 50);
}

TEST_F(EndlessScoreTest, TheRunEndStoresDistanceAndRingRecords) {
    points->distance = 300.5f;
    points->flameWheelsCollected = 4;
    EndRun(10);
    EXPECT_EQ(store->EndlessFurthestDistanceEver(), 300) << "halves go to the even neighbour";
    EXPECT_EQ(store->EndlessDistancedrivenAllTime(), 300);
    EXPECT_EQ(store->EndlessFlameWheelsInSingleRun(), 4);
    // The shorter run leaves both single-run records alone, while the all-time distance still
    // grows to 300 + 100 = 400.
    points->distance = 100;
    points->flameWheelsCollected = 1;
    EndRun(10);
    EXPECT_EQ(store->EndlessFurthestDistanceEver(), 300);
    EXPECT_EQ(store->EndlessDistancedrivenAllTime(), 400);
    EXPECT_EQ(store->EndlessFlameWheelsInSingleRun(), 4);
}

TEST_F(EndlessScoreTest, ThePointsTasksHearOfTheRunScoreOnceAtItsEnd) {
    TaskReports tasks;
    points->playerStartX = points->playerLastX = points->playerXforDist = 0;
    // Truncated one by one these awards would all be 0, so only a report of the summed score can
    // carry them.
    for (int i = 1; i <= 50; ++i) points->Track(0.1f * static_cast<float>(i), 5, true);  // awards below a point each
    points->OnFlip(false, 1);
    EXPECT_TRUE(tasks.reports.empty()) << "no report per award";
    // The level's run end: the score, truncated, once for each points task.
    LevelController* level = engine::GameObject::Create("Level")->AddComponent<LevelController>();
    level->GiveEndlessRunRewards();
    const int score = static_cast<int>(points->points);
    // Exactly two reports rule out a repeated one, and the assertion guards the indexing below.
    ASSERT_EQ(tasks.reports.size(), 2u);
    EXPECT_EQ(tasks.reports[0], std::make_pair(DailyTaskType::EndlessPointsOneGame, score));
    EXPECT_EQ(tasks.reports[1], std::make_pair(DailyTaskType::EndlessPointsTotal, score));
}

}  // namespace
