/*
 * Starts the game headless through GameProcess and judges it from outside, by its exit status, its
 * error output and the JSON report it writes. A test builds a command line, waits for the run to
 * end and then parses the report. Runs that are given the same data folder share a save, which is
 * how a record passes from one process to the next.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

class GameRunTest : public ::testing::Test {
protected:
    GameProcess game{"run"};
};

TEST_F(GameRunTest, HeadlessRunWritesItsReport) {
    const fs::path report = game.Path("r.json");
    ASSERT_EQ(
        game.Run("--headless --frames 120 --data-dir " + game.Path("data").string() + " --report " + report.string()),
        0)
        << game.Err();
    const auto j = nlohmann::json::parse(GameProcess::Read(report));
    EXPECT_EQ(j["frames"], 120);
    // A headless frame lasts 1/60 s whatever the real time taken, so 120 frames make exactly 2.0
    // s.
    EXPECT_DOUBLE_EQ(j["gameTime"].get<double>(), 2.0);
    // A first start with an empty data folder goes from the base scene straight into level "0".
    EXPECT_EQ(j["scenes"], nlohmann::json::array({"Base", "0"}));
    EXPECT_EQ(j["firstStart"], true);
    EXPECT_EQ(j["level"], "0");
    EXPECT_TRUE(fs::is_directory(game.Path("data")));
}

TEST_F(GameRunTest, LevelZeroWithGasWinsAndTheSaveKeepsTheBetterTime) {
    // Both runs use this same data folder, so the second finds the first one's record. 1800 frames
    // give each 30 s of game time to finish.
    const std::string data = " --headless --frames 1800 --level 0 --data-dir " + game.Path("data").string();
    const fs::path first = game.Path("first.json"), second = game.Path("second.json");
    ASSERT_EQ(game.Run(data + " --input 0:gas --report " + first.string()), 0) << game.Err();
    const auto a = nlohmann::json::parse(GameProcess::Read(first))["levelState"];
    EXPECT_EQ(a["state"], "GameOver");
    EXPECT_EQ(a["result"], "Victory");
    EXPECT_GE(a["stars"].get<int>(), 1);
    EXPECT_GT(a["time"].get<double>(), 0.0);
    EXPECT_EQ(a["newRecord"], true);
    EXPECT_NEAR(a["record"].get<double>(), a["time"].get<double>(), 1e-3);

    // A new process reads the record back from the data folder; coasting for two seconds is slower.
    ASSERT_EQ(game.Run(data + " --input \"0:gas;0.5:none;2.5:gas\" --report " + second.string()), 0) << game.Err();
    const auto b = nlohmann::json::parse(GameProcess::Read(second))["levelState"];
    EXPECT_EQ(b["result"], "Victory");
    EXPECT_GT(b["time"].get<double>(), a["time"].get<double>());
    EXPECT_EQ(b["newRecord"], false);
    // The record is still the first run's time, so a slower win does not overwrite it.
    EXPECT_NEAR(b["record"].get<double>(), a["time"].get<double>(), 1e-3);
}

TEST_F(GameRunTest, BadOptionExitsWithStatusTwoAndAMessage) {
    // "soon" is not a whole number, so the run ends with status 2 and names the option beside the
    // usage text.
    EXPECT_EQ(game.Run("--headless --frames soon"), 2);
    EXPECT_NE(game.Err().find("--frames"), std::string::npos);
    EXPECT_NE(game.Err().find("usage:"), std::string::npos);
}

}  // namespace
