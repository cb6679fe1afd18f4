// The daily tasks in the built game: a data folder holding only a stored task
// set; the new player's first level is won before the task window ever
// opened and completes the set's tasks, then the window opens by clicks and
// the claim-all pays; the report shows the set and the wallet.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "core/LocalDataManager.h"
#include "support/DailyClock.h"
#include "support/GameProcess.h"
#include "ui/DailyTaskData.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

DailyTaskData Task(DailyTaskType type, DailyTaskDifficulty difficulty) {
    DailyTaskData task;
    task.TaskType = type;
    task.Difficulty = difficulty;
    task.AmountNeededForCompletion = 1;
    task.CoinsAwarded = 100;
    return task;
}

/// data.dat with the task set and its next roll, nothing else.
void WriteSeededSet(const fs::path& folder) {
    fs::create_directories(folder);
    LocalDataManager::SerializableData data;
    data.Keys = {"mrksmvksgdksfgcv", "vksfkwpmsvnsakfsa"};
    data.Values = {Task(DailyTaskType::CompleteLevel, DailyTaskDifficulty::Easy).ToJson() + "!" +
                       Task(DailyTaskType::CoinsCollectedTotal, DailyTaskDifficulty::Medium).ToJson() + "!" +
                       Task(DailyTaskType::FinishLevelWithoutDying, DailyTaskDifficulty::Hard).ToJson(),
                   LocalDataManager::DateTimeToString(test_support::LocalTime("2026-12-20T00:00:00"))};
    std::ofstream(folder / "data.dat", std::ios::binary) << data.ToBytes();
}

TEST(DailyTaskRun, AFirstLevelWonBeforeTheWindowOpenedCompletesTheStoredTasksAndTheClaimAllPays) {
    GameProcess game{"daily-task-run"};
    WriteSeededSet(game.Path("data"));
    const fs::path report = game.Path("report.json");
    // Level 0 is won at about 20 s; "next" leads to the menu; the task page, its window and the claim-all.
    const std::string input =
        "0:gas;26:click=btn_continue;27:click=Side_Tasks;28:click=BtnOpenDailyTasks;"
        "29:click=BtnClaimAll";
    const int code = game.Run("--headless --clock 2026-12-19T12:00:00 --data-dir " + game.Path("data").string() +
                              " --frames 1900 --input \"" + input + "\" --report " + report.string());
    ASSERT_EQ(code, 0) << game.Output();
    EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
    const nlohmann::json r = GameProcess::ReadJson(report);
    ASSERT_EQ(r["results"].size(), 1u) << r.dump();
    EXPECT_EQ(r["results"][0]["result"], "Victory");
    const nlohmann::json& d = r["dailyTasks"];
    ASSERT_TRUE(d.is_object()) << r.dump();
    EXPECT_EQ(d["nextRoll"], "2026-12-20T00:00:00") << "the stored set of the day, not a new roll";
    ASSERT_EQ(d["tasks"].size(), 3u);
    EXPECT_EQ(d["tasks"][0]["TaskType"], 0);
    EXPECT_EQ(d["tasks"][0]["CurrentAmount"], 1) << "the win counted before the window was ever opened";
    for (const auto& task : d["tasks"]) {
        EXPECT_TRUE(task["IsCompleted"].get<bool>()) << task.dump();
        EXPECT_TRUE(task["Claimed"].get<bool>()) << task.dump();
    }
    EXPECT_TRUE(d["rewardClaimed"].get<bool>());
    ASSERT_TRUE(r["profile"].is_object());
    EXPECT_GE(r["profile"]["gems"].get<int>(), 10);
    EXPECT_GE(r["profile"]["coins"].get<int>(), 600);
    EXPECT_EQ(r["menu"]["section"], "TASKS");
}

}  // namespace
