#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

// The kill-zone level: the start road runs under a deck, through a
// checkpoint as tall as both, and ends over a pit with a kill zone; the goal
// lies on the deck, where the checkpoint puts a revived car.
namespace {

using test_support::GameProcess;

class DeathRunTest : public ::testing::Test {
protected:
    /// Plays the kill-zone level with `input` for `frames` frames; the report.
    nlohmann::json Play(const std::string& input, int frames) {
        const auto report = game.Path("r.json");
        const int code =
            game.Run("--headless --level KillZoneTest --input \"" + input + "\" --frames " + std::to_string(frames) +
                     " --data-dir " + game.Path("data").string() + " --report " + report.string());
        EXPECT_EQ(code, 0) << game.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"death"};
};

TEST_F(DeathRunTest, DrivingIntoTheKillZoneEndsTheRunInDefeat) {
    const auto j = Play("0:gas", 900);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["level"], "KillZoneTest");
    ASSERT_EQ(j["results"].size(), 1u);
    EXPECT_EQ(j["results"][0]["result"], "Defeat");
    EXPECT_EQ(j["levelState"]["state"], "GameOver");
    EXPECT_EQ(j["car"]["deaths"], 1);
    EXPECT_EQ(j["car"]["respawns"], 0);
    EXPECT_LT(j["car"]["position"][1].get<double>(), -5.0) << "it lies in the pit";
}

TEST_F(DeathRunTest, TheRevivedCarStartsAtTheCheckpointAndWins) {
    // A first revive on a new device goes through the spotlight over the revive button.
    const auto j = Play("0:gas;7:click=Unmask", 1200);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["results"].size(), 2u) << j.dump();
    EXPECT_EQ(j["results"][0]["result"], "Defeat");
    EXPECT_EQ(j["results"][1]["result"], "Victory");
    EXPECT_EQ(j["levelState"]["result"], "Victory");
    EXPECT_EQ(j["car"]["deaths"], 1);
    EXPECT_EQ(j["car"]["respawns"], 1);
    EXPECT_GT(j["car"]["position"][0].get<double>(), 130.0) << "past the goal";
    EXPECT_GT(j["car"]["position"][1].get<double>(), 5.0) << "on the deck the checkpoint stands on";
    EXPECT_GT(j["results"][1]["time"].get<double>(), j["results"][0]["time"].get<double>())
        << "the clock goes on from the death";
}

}  // namespace
