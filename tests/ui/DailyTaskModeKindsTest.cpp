// The daily tasks of cars, modes, events and the endless road in the started
// game on a set local clock: what their draw names, how their reports count,
// and the garage's Play and the run ends that report them.
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/GameModeTypesForDaily.h"
#include "core/IDailyTasks.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/math/Random.h"
#include "garage/GarageTestSupport.h"
#include "level/LevelController.h"
#include "support/DailyClock.h"
#include "ui/DailyTaskUI.h"

namespace {

using T = DailyTaskType;
using Mode = GameModeTypesForDaily;

// Builds a task by hand instead of drawing one, leaving every field not set here at its default.
// The id is text, since car and mode tasks keep the number they wait for in SpecificLevelId; cases
// that name neither pass "-1".
DailyTaskData Task(T type, int needed, std::string id = "-1") {
    DailyTaskData task;
    task.TaskType = type;
    task.AmountNeededForCompletion = needed;
    task.SpecificLevelId = std::move(id);
    task.CoinsAwarded = 100;
    return task;
}

// SpecificLevelId holds text, so a mode's enum number is turned into a string before the two are
// compared.
std::string Id(Mode mode) { return std::to_string(static_cast<int>(mode)); }

/// Takes the reports in place of the task window while it lives.
class TaskReports final : public IDailyTasks {
public:
    // The previous receiver is remembered here and put back by the destructor, so these objects
    // must end in the reverse order of their creation. A local variable in a test's scope does
    // that even when an assertion returns early.
    TaskReports() : before_(Instance) { Instance = this; }
    ~TaskReports() { Instance = before_; }
    // Nothing is counted or completed here. The arguments are stored in call order, so a test can
    // compare the whole list of reports with the one it expects.
    void CompleteDailyTask(DailyTaskType type, int amount, int level) override {
        reports.push_back({type, amount, level});
    }
    void SaveProgress() override {}
    struct Entry {
        T type;
        int amount, level;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> reports;

private:
    // Borrowed, not owned: the receiver that was active before must still exist when this object
    // is destroyed.
    IDailyTasks* before_;
};

class DailyTaskModeKinds : public ::testing::Test, protected test_support::GarageGame {
protected:
    // The base class is constructed before this body runs, so the clock is set and the task window
    // looked up only after GarageGame's own setup.
    DailyTaskModeKinds() {
        test_support::SetLocalClock("2026-12-19T10:00:00");
        tasks = DailyTaskUI::Instance;
    }
    // The mode flags sit on the shared GameManager and the tests leave the last one raised, so
    // they are lowered here, also after a failed test.
    ~DailyTaskModeKinds() override {
        GameManager::Instance->IsCup = GameManager::Instance->IsEndless = GameManager::Instance->IsEvent = false;
    }
    /// The kind's first authored asset.
    const DailyTaskSO* Authored(T kind) {
        // Searches the easy, medium and hard lists in that order, skipping empty references, and
        // returns nullptr when no list offers the kind. The pointer still belongs to the settings
        // asset.
        const DailySettingsSO& s = *tasks->dailySettingsSO;
        for (const auto* list : {&s.PossibleTypesEasy, &s.PossibleTypesMedium, &s.PossibleTypesHard})
            for (const auto& ref : *list)
                if (ref.Get() && ref->OwnTaskType == kind) return ref.Get();
        return nullptr;
    }
    /// The task the kind's authored asset draws.
    DailyTaskData Draw(T kind) {
        // The draw gets a list with a single candidate, so chance can decide the task's id but not
        // its kind. The difficulty is Medium whichever list the asset came from.
        const DailyTaskSO* asset = Authored(kind);
        EXPECT_NE(asset, nullptr) << "a list offers kind " << static_cast<int>(kind);
        // An EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so a missing asset ends here with an empty task.
        if (!asset) return {};
        std::vector<const DailyTaskSO*> only{asset};
        // Emptying the set first keeps an earlier draw from blocking the same kind, and puts the
        // new task at index 0, where it is read back.
        tasks->usedDailyTasks.clear();
        tasks->RandomizeNewTask(DailyTaskDifficulty::Medium, only, -1);
        return tasks->usedDailyTasks.at(0);
    }

    DailyTaskUI* tasks = nullptr;
};

TEST_F(DailyTaskModeKinds, ACarTaskNamesAnOwnedCarAndAModeTaskAModeStillToPlay) {
    ASSERT_NE(tasks, nullptr);
    Own(Car::Impala);
    Own(Car::Mustang);
    std::set<std::string> cars;
    std::set<std::string> modes;
    // The seeds are fixed, so a run repeats exactly. Thirty of them give each of three equally
    // likely modes ample chance to turn up: one would be missed with odds of (2/3)^30, about 5 in
    // a million.
    for (int seed = 0; seed < 30; ++seed) {
        engine::Random::InitState(seed);
        cars.insert(Draw(T::PlayWithSpecificCar).SpecificLevelId);
        modes.insert(Draw(T::PlayGameMode).SpecificLevelId);
    }
    std::set<std::string> owned;
    // The expected set is read from the manager instead of being written out as the two cars added
    // above, so a car the player already owned counts too.
    for (Car car : CarDataManager::Instance->GetAllOwnedCars()) owned.insert(std::to_string(static_cast<int>(car)));
    ASSERT_FALSE(owned.empty());
    EXPECT_EQ(cars, owned) << "only owned cars, each of them in time";
    // Comparing whole sets checks both directions: each of the three modes must turn up, and no
    // other mode may.
    EXPECT_EQ(modes, (std::set<std::string>{Id(Mode::Adventure), Id(Mode::Cups), Id(Mode::Challenges)}));

    // Five cups placed: the cups are no longer asked for. Nothing owned: the car 1.
    for (int i = 0; i < 5; ++i) Player().Cups["cup" + std::to_string(i)] = 1;
    Player().OwnedItems.clear();
    // The first loop left the cups' id in this set, which would hide that they are no longer
    // drawn.
    modes.clear();
    for (int seed = 0; seed < 30; ++seed) {
        engine::Random::InitState(seed);
        modes.insert(Draw(T::PlayGameMode).SpecificLevelId);
        EXPECT_EQ(Draw(T::PlayWithSpecificCar).SpecificLevelId, "1");
    }
    EXPECT_EQ(modes, (std::set<std::string>{Id(Mode::Adventure), Id(Mode::Challenges)}));
    EXPECT_EQ(Draw(T::PlayGameMode).AmountNeededForCompletion, 1);
    const std::string text = tasks->dailySettingsSO->GetDescriptionForATask(
        T::PlayGameMode, DailyTaskDifficulty::Medium, 0, Id(Mode::Adventure), 1, false, false);
    EXPECT_NE(text.find("Adventure"), std::string::npos) << "the mode goes by its own name: " << text;
}

TEST_F(DailyTaskModeKinds, ModeAndEndlessReportsCountByTheirKindsRules) {
    struct Step {
        // For car and mode tasks the level argument carries the car or mode number; the other
        // kinds here report -1.
        int amount, level;
        // The expected state after this step, with the effect of the earlier steps of the same
        // case included. A total may pass its target: 300 and 300 against 500 give 600, not 500.
        int current;
        bool completed;
    };
    struct Case {
        const char* name;
        DailyTaskData task;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a car task waits for its car", Task(T::PlayWithSpecificCar, 1, "3"), {{1, 5, 0, false}, {1, 3, 1, true}}},
        {"a mode task waits for its mode",
         Task(T::PlayGameMode, 1, Id(Mode::Adventure)),
         {{1, static_cast<int>(Mode::Cups), 0, false}, {1, static_cast<int>(Mode::Adventure), 1, true}}},
        {"event wins add up", Task(T::CompleteEvents, 2), {{1, -1, 1, false}, {1, -1, 2, true}}},
        {"cup races add up", Task(T::CompleteCups, 2), {{1, -1, 1, false}, {1, -1, 2, true}}},
        {"one run's score must reach the amount by itself",
         Task(T::EndlessPointsOneGame, 500),
         {{300, -1, 0, false}, {499, -1, 0, false}, {500, -1, 500, true}}},
        {"endless points add up over runs",
         Task(T::EndlessPointsTotal, 500),
         {{300, -1, 300, false}, {300, -1, 600, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole set with its one task, so index 0 is the task under test
        // and no progress carries over.
        tasks->usedDailyTasks = {c.task};
        for (const Step& s : c.steps) {
            tasks->CompleteDailyTask(c.task.TaskType, s.amount, s.level);
            EXPECT_EQ(tasks->usedDailyTasks[0].CurrentAmount, s.current);
            EXPECT_EQ(tasks->usedDailyTasks[0].IsCompleted, s.completed);
        }
    }
}

TEST_F(DailyTaskModeKinds, TheGaragesPlayReportsTheCarAndTheModeItStarts) {
    OpenGarage();
    const int car = static_cast<int>(Garage().CarType());
    // The reports are expected for a car that is open, so a garage showing a locked one stops the
    // test here.
    ASSERT_TRUE(CarDataManager::Instance->GetIsCarOpen(Garage().CarType()));
    struct Case {
        const char* name;
        // A pointer to the GameManager flag that selects the mode; nullptr raises none, which
        // makes the run a campaign one.
        bool GameManager::*flag;
        int mode;  // -1: no mode report
    };
    for (const Case c : {Case{"campaign", nullptr, -1}, Case{"cup", &GameManager::IsCup, 1},
                         Case{"endless", &GameManager::IsEndless, 0}, Case{"event", &GameManager::IsEvent, 2}}) {
        SCOPED_TRACE(c.name);
        GameManager& game = *GameManager::Instance;
        // The previous round left its flag up, and two raised flags would no longer describe a
        // single mode.
        game.IsCup = game.IsEndless = game.IsEvent = false;
        if (c.flag) game.*c.flag = true;
        TaskReports reports;
        Garage().OnPlayClicked();
        // The comparison depends on order: the car report comes first, then the mode. A cup with
        // car 3 would expect {PlayWithSpecificCar, 1, 3} and then {PlayGameMode, 1, 1}.
        std::vector<TaskReports::Entry> expected{{T::PlayWithSpecificCar, 1, car}};
        if (c.mode >= 0) expected.push_back({T::PlayGameMode, 1, c.mode});
        EXPECT_EQ(reports.reports, expected);
    }
}

TEST_F(DailyTaskModeKinds, AnEventWinAndACupRaceReportTheirTasksAtTheRunEnd) {
    LevelController& level = *LevelController::Instance;
    struct Case {
        const char* name;
        bool GameManager::*flag;
        GameResult result;
        T kind;
        bool reported;
    };
    for (const Case c : {Case{"event won", &GameManager::IsEvent, GameResult::Victory, T::CompleteEvents, true},
                         Case{"event lost", &GameManager::IsEvent, GameResult::Defeat, T::CompleteEvents, false},
                         Case{"cup race", &GameManager::IsCup, GameResult::Victory, T::CompleteCups, true}}) {
        SCOPED_TRACE(c.name);
        GameManager& game = *GameManager::Instance;
        game.IsCup = game.IsEndless = game.IsEvent = false;
        game.*c.flag = true;
        // One controller ends all three runs, so the goal flag is lowered before each.
        level.IsGoalReached = false;
        TaskReports reports;
        level.SetGameFinished(c.result);
        int count = 0;
        // Only the kind under test is summed, because the end of a run may report other kinds too.
        // A report sent twice would give 2 and fail.
        for (const auto& r : reports.reports) count += r.type == c.kind ? r.amount : 0;
        EXPECT_EQ(count, c.reported ? 1 : 0);
    }
}

}  // namespace
