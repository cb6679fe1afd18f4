// The endless level played by the game itself, headless: from the command
// line straight into the level, the real car holding the gas until the road
// throws it into a gap, and the report's account of the road.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "modes/endless/EndlessRandom.h"
#include "support/GameProcess.h"

namespace {

using test_support::GameProcess;

class EndlessRunTest : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string& name, int frames, int seed) {
        const auto report = game.Path(name + ".json");
        const int code = game.Run("--headless --level EndlessLevel --input \"0:gas\" --frames " +
                                  std::to_string(frames) + " --seed " + std::to_string(seed) + " --data-dir " +
                                  game.Path("data-" + name).string() + " --report " + report.string());
        EXPECT_EQ(code, 0) << game.Output();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"endless"};
};

TEST_F(EndlessRunTest, TheRealCarDrivesTheRoadUntilItFallsIntoAGapAndDiesKillZoned) {
    // 90 s of game time: a full tank lasts 100 s, so the death is the road's.
    const nlohmann::json j = Play("run", 5400, 1);
    ASSERT_TRUE(j.is_object());
    const std::string output = game.Output();
    EXPECT_EQ(j["level"], "EndlessLevel");
    ASSERT_TRUE(j.contains("endless")) << j.dump();
    const nlohmann::json& e = j["endless"];
    EXPECT_EQ(e["failReason"], "KillZoned");
    EXPECT_EQ(e["deathBox"], true) << "it fell: the box under the road ended its life";
    EXPECT_EQ(j["car"]["deaths"], 1);
    EXPECT_GT(e["distance"].get<double>(), 50) << "it drove first";
    EXPECT_EQ(e["idle"].get<int>() + e["laid"].get<int>() + e["falling"].get<int>(), e["piecesCreated"].get<int>());
    EXPECT_GT(e["minRoadAhead"].get<double>(), 50);
    // The road's stream comes from --seed, and the game says so.
    const std::uint32_t roadSeed = EndlessRandom::Mix(1, EndlessRandom::Stream::Road);
    EXPECT_EQ(e["roadSeed"].get<std::uint32_t>(), roadSeed);
    EXPECT_NE(output.find("Endless road seed " + std::to_string(roadSeed) + " (run 1, from --seed 1)"),
              std::string::npos)
        << output;
    // The same command lays the same road.
    const nlohmann::json again = Play("again", 5400, 1);
    EXPECT_EQ(again["endless"]["traceHash"], e["traceHash"]);
}

// With the gas held the living car never stands still: the road's collapse runs
// slower than a car that has lost its speed on a landing, so no hole opens under
// it to hold it. Seed 1 with its revive is the run whose car once stood wedged
// over a fallen plank for four seconds before the rest of the stretch fell.
TEST_F(EndlessRunTest, AGasHeldCarKeepsMovingWhileItLives) {
    struct Case {
        int seed;
        const char* input;
    };
    for (const Case& c :
         {Case{1, "0:gas;26:click=Btn_FreeRevive"}, Case{2, "0:gas"}, Case{3, "0:gas"}, Case{5, "0:gas"}}) {
        SCOPED_TRACE(c.seed);
        const std::string name = "moving" + std::to_string(c.seed);
        const auto report = game.Path(name + ".json");
        ASSERT_EQ(game.Run("--headless --level EndlessLevel --fixed-step --frames 3000 --seed " +
                           std::to_string(c.seed) + " --input \"" + c.input + "\" --data-dir " +
                           game.Path("data-" + name).string() + " --report " + report.string()),
                  0)
            << game.Output();
        const nlohmann::json j = GameProcess::ReadJson(report);
        ASSERT_TRUE(j.contains("endless")) << j.dump();
        EXPECT_GT(j["endless"]["distance"].get<double>(), 100) << "it drove";
        EXPECT_LT(j["endless"]["longestStandstill"].get<double>(), 2.0) << j["endless"].dump();
    }
}

// Seed 5 with the revive taken: about 21 s in, the new life lands hard on two
// standing planks, belly down with its wheels' rays starting inside them, and
// the car comes to rest there and falls asleep. The planks go 5 s later; the
// sleeping car must fall with them to its next death, not hang in the air until
// the tank is empty a minute and a half on.
TEST_F(EndlessRunTest, ACarAsleepOnPlanksThatGoFallsWithThem) {
    std::string clicks = "0:gas";
    for (int half = 2; half <= 80; ++half)
        clicks += ";" + std::to_string(half / 2) + (half % 2 ? ".5" : "") + ":click=Btn_FreeRevive";
    const auto report = game.Path("asleep.json");
    ASSERT_EQ(game.Run("--headless --level EndlessLevel --fixed-step --frames 2400 --seed 5 --input \"" + clicks +
                       "\" --data-dir " + game.Path("data-asleep").string() + " --report " + report.string()),
              0)
        << game.Output();
    const nlohmann::json j = GameProcess::ReadJson(report);
    ASSERT_TRUE(j.contains("endless")) << j.dump();
    const nlohmann::json& e = j["endless"];
    EXPECT_LT(e["longestStandstill"].get<double>(), 6.0) << e.dump();
    EXPECT_GE(j["car"]["deaths"].get<int>(), 2) << "it fell with the planks";
}

TEST_F(EndlessRunTest, OtherLevelsReportNoEndlessRoad) {
    const auto report = game.Path("level0.json");
    ASSERT_EQ(game.Run("--headless --level 0 --frames 30 --data-dir " + game.Path("d").string() + " --report " +
                       report.string()),
              0);
    EXPECT_FALSE(GameProcess::ReadJson(report).contains("endless"));
}

}  // namespace
