// Daily tasks in the started game on a set local clock: the roll at local
// midnight, the draw rules, progress reports, payments, the window's rows and
// the menu button's badges, and the stored set read as outside input.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/math/Random.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level_objects/SecretCollectibleManager.h"
#include "support/DailyClock.h"
#include "support/StartedGame.h"
#include "ui/DailySingleTaskUI.h"
#include "ui/DailyTaskButton.h"
#include "ui/DailyTaskUI.h"

namespace {

using T = DailyTaskType;

// Difficulty can be chosen here because both the slot and the payment depend on it. With the base
// of 100 coins, an easy task pays 100, a medium one 200 and a hard one 300.
DailyTaskData Task(T type, int needed, DailyTaskDifficulty difficulty = DailyTaskDifficulty::Easy,
                   std::string id = "-1") {
    DailyTaskData task;
    task.TaskType = type;
    task.AmountNeededForCompletion = needed;
    task.Difficulty = difficulty;
    task.SpecificLevelId = std::move(id);
    task.CoinsAwarded = 100;
    return task;
}

// Gives the tests direct access to the started game's task window, stores and level data. The
// clock is not set here, so a test that depends on the time of day sets it itself.
class DailyTasks : public ::testing::Test, protected test_support::StartedGame {
protected:
    DailyTasks() {
        // These are borrowed pointers to the game's own instances, read after the StartedGame base
        // has been constructed.
        tasks = DailyTaskUI::Instance;
        store = LocalDataManager::Instance;
        profile = PlayfabDataManager::Instance;
        levels = LevelDataManager::Instance;
    }

    /// Makes the next roll check roll.
    void RollDue() { store->SetTaskRandomizationTime(LocalDataManager::Now() - std::chrono::minutes(1)); }
    // The kinds come back in slot order: easy, medium, hard. The result is a copy, so it still
    // shows the old set after a re-roll.
    std::vector<T> Kinds() const {
        std::vector<T> out;
        for (const DailyTaskData& t : tasks->usedDailyTasks) out.push_back(t.TaskType);
        return out;
    }
    /// A settings asset offering every kind in every list.
    std::shared_ptr<DailySettingsSO> EveryKind() {
        // With each kind on offer at each difficulty, a kind that never turns up in a roll was
        // kept out by the draw rules and not by a gap in the lists.
        auto settings = std::make_shared<DailySettingsSO>();
        for (int k = 0; k < kDailyTaskTypeCount; ++k) {
            auto asset = std::make_shared<DailyTaskSO>();
            asset->OwnTaskType = static_cast<T>(k);
            asset->AmountsNeededForCompletion = {3, 5, 8};
            asset->Description = "!!! ;;;";
            for (auto* list :
                 {&settings->PossibleTypesEasy, &settings->PossibleTypesMedium, &settings->PossibleTypesHard}) {
                list->emplace_back();
                list->back().Set(asset);
            }
            // Assets are kept in the order of their kind numbers, so a test can find one with
            // keep[kind]. Holding them here also keeps raw pointers to them valid until the
            // fixture ends.
            keep.push_back(asset);
        }
        // This asset is built in memory, so the step that normally follows loading is called by
        // hand, once the lists are filled.
        settings->OnLoaded();
        return settings;
    }
    // Changes the live set and the stored one together. Without the save, a later read from the
    // store would bring back the set from before.
    void Set(std::vector<DailyTaskData> set) {
        tasks->usedDailyTasks = std::move(set);
        tasks->SaveProgress();
    }

    DailyTaskUI* tasks = nullptr;
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    LevelDataManager* levels = nullptr;
    std::vector<std::shared_ptr<DailyTaskSO>> keep;
};

TEST_F(DailyTasks, TheFirstStartRollsASetThatLastsUntilLocalMidnight) {
    ASSERT_NE(tasks, nullptr) << "the task component lives from the base scene's start";
    EXPECT_EQ(IDailyTasks::Instance, tasks);
    test_support::SetLocalClock("2026-12-19T10:00:00");
    // Rounding down to the start of the day gives a time that has already passed, so the next
    // check must roll.
    store->SetTaskRandomizationTime(std::chrono::floor<std::chrono::days>(LocalDataManager::Now()));
    // Set to true first, so that finding it false afterwards proves the roll reset it.
    store->SetDailyTaskRewardClaimed(true);
    tasks->RandomizeAllTasks(false);
    ASSERT_EQ(tasks->usedDailyTasks.size(), 3u);
    // Slot and difficulty go together: index 0 is easy, 1 medium and 2 hard.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(tasks->usedDailyTasks[i].Difficulty), i);
    EXPECT_EQ(LocalDataManager::DateTimeToString(store->TaskRandomizationTime()),
              LocalDataManager::DateTimeToString(test_support::LocalTime("2026-12-20T00:00:00")));
    EXPECT_FALSE(store->DailyTaskRewardClaimed());

    // Later the same day the stored set comes back as it was, progress and all.
    tasks->usedDailyTasks[0].CurrentAmount = 1;
    // The progress of 1 has to reach the store, because the live list is emptied before the next
    // check.
    tasks->SaveProgress();
    // A copy is needed here, as the live list is cleared and refilled below.
    const std::vector<DailyTaskData> rolled = tasks->usedDailyTasks;
    // Raised again to show the opposite case: a check that does not roll must leave the claim as
    // it is.
    store->SetDailyTaskRewardClaimed(true);
    test_support::SetLocalClock("2026-12-19T23:59:00");
    // With the live list empty, a set that reappears can only have come from the store. The clock
    // stands one minute before the roll is due.
    tasks->usedDailyTasks.clear();
    tasks->RandomizeAllTasks(false);
    EXPECT_EQ(tasks->usedDailyTasks, rolled);
    EXPECT_TRUE(store->DailyTaskRewardClaimed());

    // After midnight: a new set, the claim-all open again.
    test_support::SetLocalClock("2026-12-20T00:00:01");
    // The clock is now one second past the due time, so the same call that just restored the set
    // replaces it.
    tasks->RandomizeAllTasks(false);
    EXPECT_EQ(tasks->usedDailyTasks.size(), 3u);
    // The old set had a progress of 1 in this slot, so 0 shows that the task is new.
    EXPECT_EQ(tasks->usedDailyTasks[0].CurrentAmount, 0);
    EXPECT_FALSE(store->DailyTaskRewardClaimed());
    EXPECT_EQ(LocalDataManager::DateTimeToString(store->TaskRandomizationTime()),
              LocalDataManager::DateTimeToString(test_support::LocalTime("2026-12-21T00:00:00")));
}

// Rolls and re-rolls under 40 seeds for each state of the player's progress, collecting the kinds
// that appear. Each single set is checked for repeats, and the collected kinds then show which
// ones that state allows or shuts out.
TEST_F(DailyTasks, RollsKeepTheirExclusionsAndNeverRepeatAKind) {
    tasks->dailySettingsSO.Set(EveryKind());
    struct Case {
        const char* name;
        bool keysLeft, level50Open, level25Open;
    };
    // Gives two levels the codes the draw looks for, or plain ones, and unlocks 100 columns if
    // either should be open. With both closed no column is unlocked.
    const auto levelCodes = [&](bool open50, bool open25) {
        levels->CurrentLevels[5].LevelCode = open50 ? "50" : "5";
        levels->CurrentLevels[6].LevelCode = open25 ? "25" : "6";
        OptionsHelper::SetColumnsUnlocked(open50 || open25 ? 100 : 0);
    };
    for (const Case c : {Case{"all closed, keys left", true, false, false}, Case{"few keys left", false, true, true},
                         Case{"everything open", true, true, true}}) {
        SCOPED_TRACE(c.name);
        levelCodes(c.level50Open, c.level25Open);
        // The profile outlasts each case. Without this, the keys collected for the second case
        // would still be there in the third, which needs keys left.
        profile->PlayerData.SecretCollectibles.clear();
        if (!c.keysLeft) {
            // Leaves five keys to find. Only the number of entries is chosen, their values are all
            // zero, and the total must be at least five or the size would go below zero.
            std::vector<int> many(SecretCollectibleManager::Instance->TotalNumberOfSecrets() - 5);
            profile->PlayerData.SecretCollectibles["10000"] = many;
        }
        std::set<T> seen;
        for (int seed = 0; seed < 40; ++seed) {
            engine::Random::InitState(seed);
            // A roll moves the due time to the next midnight, so without this the second seed
            // would only read the first seed's set back.
            RollDue();
            tasks->RandomizeAllTasks(false);
            const std::vector<T> kinds = Kinds();
            ASSERT_EQ(kinds.size(), 3u);
            // A set drops duplicates, so a size of 3 means three different kinds.
            EXPECT_EQ(std::set<T>(kinds.begin(), kinds.end()).size(), 3u) << "seed " << seed;
            seen.insert(kinds.begin(), kinds.end());
            // This refers to the live list, so the slots are checked before the re-roll below
            // changes one of them.
            const auto& set = tasks->usedDailyTasks;
            if (!c.level25Open) {
                EXPECT_NE(set[1].TaskType, T::CompleteSpecificLevel);
                EXPECT_NE(set[2].TaskType, T::CompleteSpecificLevelThreeStars);
            }
            // A single re-roll keeps the others and brings no repeat.
            tasks->RerollSingleTask(seed % 3);
            // The remainder walks through the slots: seeds 0, 1 and 2 re-roll easy, medium and
            // hard, and seed 3 starts again at easy.
            const std::vector<T> after = Kinds();
            EXPECT_EQ(std::set<T>(after.begin(), after.end()).size(), 3u) << "re-roll, seed " << seed;
            // The replaced kind itself may not come straight back, so a re-roll always shows the
            // player something different here.
            EXPECT_NE(after[seed % 3], kinds[seed % 3]);
            seen.insert(after.begin(), after.end());
        }
        // Each line checks both ways: the kind must turn up within the 40 seeds when its condition
        // holds, and must not turn up at all when it does not.
        EXPECT_EQ(seen.count(T::CompleteBonusLevel) > 0, c.level50Open);
        EXPECT_EQ(seen.count(T::PlayGameMode) > 0, c.level25Open);
        EXPECT_EQ(seen.count(T::CollectSecretKeys) > 0, c.keysLeft);
        EXPECT_EQ(seen.count(T::CollectSecretKeyFromSpecificLevel), 0u)
            << "no finished level misses keys: the level-key task turns into the plain one";
    }
}

TEST_F(DailyTasks, AShortListLogsAndKeepsAValidSet) {
    auto settings = std::make_shared<DailySettingsSO>();
    auto one = std::make_shared<DailyTaskSO>();
    one->OwnTaskType = T::FrontFlips;
    one->AmountsNeededForCompletion = {2};
    settings->PossibleTypesEasy.emplace_back();
    settings->PossibleTypesEasy.back().Set(one);
    // Medium gets the same single asset as easy and hard stays empty. The easy slot uses up the
    // only kind, so medium has nothing but a repeat and hard has nothing at all.
    settings->PossibleTypesMedium = settings->PossibleTypesEasy;
    tasks->dailySettingsSO.Set(settings);
    // The capture has to exist before the roll, or the message would be missed.
    engine::LogCapture log;
    RollDue();
    tasks->RandomizeAllTasks(false);
    EXPECT_EQ(Kinds(), std::vector<T>{T::FrontFlips}) << "the medium and hard slots find nothing left";
    EXPECT_TRUE(log.Contains("No daily task left to draw"));
    // The only candidate is the kind already in the slot. The old task stays, so a re-roll cannot
    // empty the set.
    tasks->RerollSingleTask(0);
    EXPECT_EQ(Kinds(), std::vector<T>{T::FrontFlips}) << "a re-roll without candidates keeps the task";
}

TEST_F(DailyTasks, SpeedRunLimitsLieBelowTheTargetTimeAndTheExactLimitFails) {
    tasks->dailySettingsSO.Set(EveryKind());
    // The gap is not a fixed share of the target: 36 lies 4 below 40, a tenth, while 75 lies only
    // 5 below 80, where a tenth would be 8.
    for (const auto& [target, limit] : {std::pair{40.0f, 36}, std::pair{80.0f, 75}}) {
        // No level is finished, so the draw falls back to level 0, and its target time is the one
        // that sets the limit.
        levels->CurrentLevels[0].TargetTime = target;
        // Works because the assets were stored in the order of their kind numbers. A list with one
        // entry makes the draw certain to pick the speed run.
        std::vector<const DailyTaskSO*> only{keep[static_cast<int>(T::SpeedRunSpecificLevel)].get()};
        tasks->usedDailyTasks.clear();
        tasks->RandomizeNewTask(DailyTaskDifficulty::Hard, only, -1);
        ASSERT_EQ(tasks->usedDailyTasks.size(), 1u);
        EXPECT_EQ(tasks->usedDailyTasks[0].SpecificLevelId, "0") << "no finished level: the first one";
        EXPECT_EQ(tasks->usedDailyTasks[0].AmountNeededForCompletion, limit);
        // For this kind the amount is the run's time, so lower is better. With a limit of 36, a
        // report of 36 leaves the task open and 35 completes it.
        tasks->CompleteDailyTask(T::SpeedRunSpecificLevel, limit, 0);
        EXPECT_FALSE(tasks->usedDailyTasks[0].IsCompleted) << "the exact limit fails";
        EXPECT_EQ(tasks->usedDailyTasks[0].CurrentAmount, 0);
        tasks->CompleteDailyTask(T::SpeedRunSpecificLevel, limit - 1, 0);
        EXPECT_TRUE(tasks->usedDailyTasks[0].IsCompleted);
    }
}

TEST_F(DailyTasks, ReportsAdvanceOnlyTheirKindAndLevel) {
    // One task for each counting rule: a total within one run, a win on a named level, and a count
    // that adds up over reports.
    Set({Task(T::CoinsCollectedOneGame, 10), Task(T::CompleteSpecificLevel, 1, DailyTaskDifficulty::Medium, "3"),
         Task(T::FrontFlips, 2, DailyTaskDifficulty::Hard)});
    auto& set = tasks->usedDailyTasks;
    tasks->CompleteDailyTask(T::CoinsCollectedOneGame, 5, -1);
    // If the reports were summed, 5 and 9 would make 14 and complete a task that needs 10.
    tasks->CompleteDailyTask(T::CoinsCollectedOneGame, 9, -1);
    EXPECT_EQ(set[0].CurrentAmount, 0) << "a run's running total completes only once it reaches the amount";
    tasks->CompleteDailyTask(T::CoinsCollectedOneGame, 10, -1);
    EXPECT_TRUE(set[0].IsCompleted);
    tasks->CompleteDailyTask(T::CompleteSpecificLevel, 1, 4);
    EXPECT_EQ(set[1].CurrentAmount, 0) << "another level's win changes nothing";
    EXPECT_FALSE(set[1].IsCompleted);
    tasks->CompleteDailyTask(T::CompleteSpecificLevel, 1, 3);
    EXPECT_TRUE(set[1].IsCompleted);
    // No task in this set wants back flips. Were they counted as front flips, these 5 would
    // complete the third task at once.
    tasks->CompleteDailyTask(T::BackFlips, 5, -1);
    tasks->CompleteDailyTask(T::FrontFlips, 1, -1);
    EXPECT_EQ(set[2].CurrentAmount, 1);
    EXPECT_FALSE(set[2].IsCompleted);
    tasks->CompleteDailyTask(T::FrontFlips, 1, -1);
    // The second flip completed the task at 2 of 2, so this third one must be ignored.
    tasks->CompleteDailyTask(T::FrontFlips, 1, -1);
    EXPECT_EQ(set[2].CurrentAmount, 2) << "a completed task takes no more";
}

TEST_F(DailyTasks, TasksPayByDifficultyAndTheClaimAllPaysOncePerSet) {
    Set({Task(T::FrontFlips, 1), Task(T::BackFlips, 1, DailyTaskDifficulty::Medium),
         Task(T::DoubleFlips, 1, DailyTaskDifficulty::Hard)});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DailyTaskUI::CoinsAwardedForTask(tasks->usedDailyTasks[i]), 100 * (i + 1));
    store->SetDailyTaskRewardClaimed(false);
    // Starting from zero lets the checks below compare whole balances instead of differences.
    profile->SetCoins(0);
    profile->SetGems(0);
    tasks->CompleteDailyTask(T::FrontFlips, 1, -1);
    // Only one of the three tasks is completed, so this claim must change neither the balances nor
    // the claim state.
    tasks->ClaimAllDailyTaskReward();
    EXPECT_EQ(profile->Coins(), 0) << "locked until every task is completed";
    EXPECT_EQ(profile->Gems(), 0);
    tasks->ClaimTaskReward(0);
    tasks->ClaimTaskReward(0);
    EXPECT_EQ(profile->Coins(), 100) << "a task pays once";
    tasks->ClaimTaskReward(1);
    EXPECT_EQ(profile->Coins(), 100) << "an uncompleted task pays nothing";
    tasks->CompleteDailyTask(T::BackFlips, 1, -1);
    tasks->CompleteDailyTask(T::DoubleFlips, 1, -1);
    tasks->ClaimAllDailyTaskReward();
    // The 100 from the first task plus 500 added by the claim-all, which equals the 200 and 300 of
    // the two tasks not yet claimed.
    EXPECT_EQ(profile->Coins(), 600);
    EXPECT_EQ(profile->Gems(), 10);
    tasks->ClaimAllDailyTaskReward();
    EXPECT_EQ(profile->Gems(), 10) << "once per set";
    tasks->ForceReRollNewTasks();
    EXPECT_FALSE(store->DailyTaskRewardClaimed());
    ASSERT_EQ(tasks->usedDailyTasks.size(), 3u);
    // The new kinds are drawn at random, so the tasks are marked completed directly instead of
    // through reports. Only gems are checked afterwards, since the claim-all's 10 gems do not
    // depend on what was drawn.
    for (auto& t : tasks->usedDailyTasks) t.IsCompleted = true;
    tasks->ClaimAllDailyTaskReward();
    EXPECT_EQ(profile->Gems(), 20) << "a re-rolled set pays its claim-all again";
}

TEST_F(DailyTasks, TheTimeLeftCountsToTheNextMidnight) {
    test_support::SetLocalClock("2026-12-19T21:30:00");
    // The game set its due time when it started, under another clock. Rolling again moves it to
    // the midnight after 21:30, which is 2 hours and 30 minutes away.
    RollDue();
    tasks->RandomizeAllTasks(false);
    EXPECT_EQ(tasks->TimeLeftText(), "新任务刷新时间剩余2时30分");
}

TEST_F(DailyTasks, RowsAndTheMenuBadgeShowEachTasksState) {
    // A level task, a car task, a speed run and a death: completion, claims and go-to controls.
    Set({Task(T::CompleteSpecificLevel, 1, DailyTaskDifficulty::Easy, "2"),
         Task(T::SpeedRunSpecificLevel, 30, DailyTaskDifficulty::Medium, "1"),
         Task(T::DieSpecificWay, 1, DailyTaskDifficulty::Hard, "4")});
    store->SetDailyTaskRewardClaimed(false);
    ASSERT_TRUE(tasks->window);
    tasks->window->SetActive(true);
    tasks->ModifyTaskDescriptions();
    ASSERT_EQ(tasks->dailyTasksUI.size(), 3u);
    auto row = [&](int i) -> DailySingleTaskUI& { return *tasks->dailyTasksUI[static_cast<std::size_t>(i)]; };
    // A missing reference counts as hidden, so a check that something is not shown also passes
    // when the control was never assigned. ActiveSelf looks at the object's own state, not that of
    // its parents.
    auto shown = [](const auto& ref) { return ref && ref->gameObject().ActiveSelf(); };
    auto shownObject = [](const engine::Ref<engine::GameObject>& ref) { return ref && ref->ActiveSelf(); };
    EXPECT_TRUE(shown(row(0).TaskButton)) << "a level task leads to its level";
    EXPECT_TRUE(shown(row(1).TaskButton));
    EXPECT_FALSE(shown(row(2).TaskButton)) << "a death task has no level";
    // A speed run shows done or not done. Its 30 is a time limit, so the row reads "0/1" and not
    // "0/30".
    EXPECT_EQ(row(1).taskAmount->text, "0/1");
    EXPECT_TRUE(shownObject(row(0).RerollObject));
    EXPECT_FALSE(shownObject(row(0).ClaimObject));

    // The button is built by hand with two plain objects as its badges, so its state follows only
    // from the task set. It is refreshed by calling SetButtonState after each change.
    auto* button = engine::GameObject::Create("Button")->AddComponent<DailyTaskButton>();
    button->ClaimsAvailableParent = engine::GameObject::Create("Claims");
    button->NoClaimsAvailableParent = engine::GameObject::Create("None");
    button->SetButtonState();
    EXPECT_FALSE(button->ClaimsAvailableParent->ActiveSelf());
    EXPECT_TRUE(button->NoClaimsAvailableParent->ActiveSelf());

    tasks->CompleteDailyTask(T::CompleteSpecificLevel, 1, 2);
    // A time of 20 is under the limit of 30, so this completes the task.
    tasks->CompleteDailyTask(T::SpeedRunSpecificLevel, 20, 1);
    // The rows are checked only after this refresh, which brings them in line with the reports
    // just made.
    tasks->ModifyTaskDescriptions();
    EXPECT_FALSE(shown(row(0).TaskButton)) << "a completed task leads nowhere";
    EXPECT_TRUE(shownObject(row(0).CheckMarkImage));
    EXPECT_TRUE(shownObject(row(0).ClaimObject));
    EXPECT_FALSE(shownObject(row(0).RerollObject));
    EXPECT_EQ(row(1).taskAmount->text, "1/1");
    button->SetButtonState();
    EXPECT_TRUE(button->ClaimsAvailableParent->ActiveSelf());

    // Claiming goes through the rows here, as a player's press would, and not through the task
    // window's own method.
    row(0).ClaimPrize();
    row(1).ClaimPrize();
    EXPECT_FALSE(shownObject(row(0).ClaimObject));
    button->SetButtonState();
    EXPECT_FALSE(button->ClaimsAvailableParent->ActiveSelf()) << "all claimed and the set not complete";
}

TEST_F(DailyTasks, TheStoredSetIsReadAsOutsideInput) {
    Set({Task(T::FrontFlips, 5), Task(T::BackFlips, 5, DailyTaskDifficulty::Medium),
         Task(T::DoubleFlips, 2, DailyTaskDifficulty::Hard)});
    const std::vector<DailyTaskData> stored = tasks->usedDailyTasks;
    // Reads the store back over the live set. Since Set saved the same tasks, each field must
    // survive being written as text and parsed again.
    tasks->GetSavedTaskData();
    EXPECT_EQ(tasks->usedDailyTasks, stored) << "round trip";

    const std::string good = stored[0].ToJson();
    // Most pieces are a valid task with one thing wrong: a difficulty past hard's 2, a negative
    // amount, coins too large for 32 bits, an id with leading zeros or a path in it, text in place
    // of a bool, or a missing key. The others are not JSON, not an object, or far too long.
    const std::string bad[] = {
        "{ not json",
        R"([1, 2])",
        R"({"SpecificLevelId":"-1","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":3,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        R"({"SpecificLevelId":"-1","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":27,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        R"({"SpecificLevelId":"-1","AmountNeededForCompletion":-5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        R"({"SpecificLevelId":"-1","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":99999999999})",
        R"({"SpecificLevelId":"007","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        R"({"SpecificLevelId":"../x","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        R"({"SpecificLevelId":"-1","AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":"yes","Claimed":false,"CoinsAwarded":100})",
        R"({"AmountNeededForCompletion":5,"CurrentAmount":0,"Difficulty":0,"TaskType":11,"IsCompleted":false,"Claimed":false,"CoinsAwarded":100})",
        "{\"SpecificLevelId\":\"" + std::string(5000, '1') + "\"}",
    };
    for (const std::string& piece : bad) {
        // Cut to 60 characters because the last piece is over 5000 long and would flood a failure
        // message.
        SCOPED_TRACE(piece.substr(0, 60));
        // A new capture for each piece, so a message logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        // Pieces are joined with "!". The bad one sits between two good ones, so the test shows
        // that reading goes on after it and that only the bad piece is lost, with the order of the
        // rest kept.
        store->SetDailyTaskProgress(stored[1].ToJson() + "!" + piece + "!" + stored[2].ToJson());
        tasks->GetSavedTaskData();
        EXPECT_EQ(tasks->usedDailyTasks, (std::vector<DailyTaskData>{stored[1], stored[2]}));
        EXPECT_TRUE(log.Contains("Got incorect type of data: "));
    }
    // Any whitespace and key order are read; a flood of pieces is cut at the bound.
    store->SetDailyTaskProgress(
        R"({ "Claimed" : true , "CoinsAwarded":7,"IsCompleted":true,"TaskType":12,"Difficulty":2,"CurrentAmount":3,"AmountNeededForCompletion":3,"SpecificLevelId":"-1"})");
    tasks->GetSavedTaskData();
    // A single piece needs no separator, and a task that is already completed and claimed is
    // accepted as it stands.
    ASSERT_EQ(tasks->usedDailyTasks.size(), 1u);
    EXPECT_TRUE(tasks->usedDailyTasks[0].Claimed);
    EXPECT_EQ(tasks->usedDailyTasks[0].CoinsAwarded, 7);
    std::string flood;
    // No "!" goes before the first piece, which would otherwise leave an empty one in front. All
    // 50 are valid copies of the same task, so only the bound can shorten the set; repeated kinds
    // are not dropped when reading.
    for (int i = 0; i < 50; ++i) flood += (i ? "!" : "") + good;
    store->SetDailyTaskProgress(flood);
    tasks->GetSavedTaskData();
    EXPECT_EQ(tasks->usedDailyTasks.size(), DailyTaskUI::kMaxStoredTasks);
}

}  // namespace
