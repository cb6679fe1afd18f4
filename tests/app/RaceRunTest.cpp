/*
 * Plays campaign levels headless from start to finish and judges them by the JSON report written
 * at the end. The fixture turns a level and an input script into one game process and hands back
 * the parsed report, so the tests compare end states and do not watch a run in progress. Good runs
 * come from the stored level-check scripts; a late run is derived from the same script, and a
 * standing run sends no gas at all. A fixture counter keeps the runs of one test from sharing
 * saved data.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

// The racing levels against their three computer drivers, and the chase and
// police cars of the campaign, played headless by the game executable.
namespace {

using test_support::GameProcess;

// An upper bound of 3600 frames, a minute of game time at 60 frames a second.
constexpr int RunFrames = 60 * 60;

class RaceRunTest : public ::testing::Test {
protected:
    // Each call counts up runs_ and so gets its own data folder (data1, data2, ...); otherwise
    // progress saved by one run could change the next. The report path is reused, which is fine
    // because the parsed JSON is returned by value before another run overwrites it.
    nlohmann::json Play(int gon, const std::string& input, int frames = RunFrames) {
        const auto report = game.Path("r.json");
        const int code =
            game.Run("--headless --level " + std::to_string(gon) + " --input \"" + input + "\" --frames " +
                     std::to_string(frames) + " --data-dir " + game.Path("data" + std::to_string(++runs_)).string() +
                     " --report " + report.string());
        // ASSERT_EQ would not compile here, since it returns nothing from a function that must
        // return a value.
        EXPECT_EQ(code, 0) << game.Err();
        return GameProcess::ReadJson(report);
    }
    /// The level check's script of the level with that index.
    static std::string Script(int index) {
        const nlohmann::json book =
            GameProcess::ReadJson(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json");
        return book["scripts"][std::to_string(index)].get<std::string>();
    }
    /// The same script with the gas lifted for the race's first `seconds` (after the countdown's 3 s,
    /// through which it holds the gas like the script): every later step comes that much later.
    static std::string LateBy(const std::string& script, double seconds) {
        // This opening replaces the script's steps at time 0. With 3 seconds,
        // "0:gas;11.97:gas+flipb" becomes "0:gas;3:none;6.000000:gas;14.970000:gas+flipb". A step
        // timed between 0 and 3 would end up earlier than the returning gas, so scripts should
        // have none there.
        std::string out = "0:gas;3:none;" + std::to_string(3 + seconds) + ":gas";
        std::stringstream in(script);
        for (std::string step; std::getline(in, step, ';');) {
            const auto colon = step.find(':');
            const double at = std::stod(step.substr(0, colon));
            if (at > 0) out += ";" + std::to_string(at + seconds) + step.substr(colon);
        }
        return out;
    }
    // Gives the first match, or null. The pointer leads into the report, so the caller must keep
    // that report in a variable while using it.
    static const nlohmann::json* CarOfKind(const nlohmann::json& report, const std::string& kind) {
        for (const auto& c : report["computerCars"])
            if (c["kind"] == kind) return &c;
        return nullptr;
    }
    GameProcess game{"races"};
    int runs_ = 0;
};

TEST_F(RaceRunTest, EachRaceIsWonByTheGoodRunLostStandingStillAndCostsStarsWhenLate) {
    // The game takes gon, the script book takes index; they part ways in the later levels, as in
    // 16 and 15.
    const struct { int gon, index; } races[] = {{4, 4}, {8, 8}, {16, 15}, {23, 22}};
    for (const auto& race : races) {
        SCOPED_TRACE("level " + std::to_string(race.gon));
        const std::string script = Script(race.index);
        const nlohmann::json won = Play(race.gon, script);
        const nlohmann::json& level = won["levelState"];
        ASSERT_EQ(level["result"], "Victory");
        EXPECT_EQ(level["place"], 1);
        const int stars = level["stars"].get<int>();
        EXPECT_EQ(stars, 3) << "first with no driver in before";
        ASSERT_EQ(won["computerCars"].size(), 3u);
        for (const auto& car : won["computerCars"]) {
            EXPECT_EQ(car["kind"], "RaceOpponent");
            EXPECT_TRUE(car["woken"].get<bool>());
            EXPECT_TRUE(car["inGoal"].get<bool>()) << car["name"] << " finishes the race too";
            EXPECT_GT(car["place"].get<int>(), 1);
            EXPECT_GT(car["time"].get<double>(), level["time"].get<double>());
        }
        // The three drivers and the player.
        ASSERT_EQ(won["standings"].size(), 4u);
        for (const auto& row : won["standings"]) {
            EXPECT_FALSE(row["name"].get<std::string>().empty());
            EXPECT_FALSE(row["time"].get<std::string>().empty()) << row["name"];
        }
        // Row 1 is second place; rfind from position 0 can match only at the start, so this asks
        // for a leading plus sign.
        EXPECT_EQ(won["standings"][1]["time"].get<std::string>().rfind('+', 0), 0u) << "behind by a time";

        const nlohmann::json still = Play(race.gon, "0:none");
        EXPECT_EQ(still["levelState"]["result"], "Defeat");
        EXPECT_EQ(still["levelState"]["failReason"], "RaceDefeat");

        const nlohmann::json late = Play(race.gon, LateBy(script, 3));
        const nlohmann::json& lateLevel = late["levelState"];
        EXPECT_TRUE(lateLevel["result"] == "Defeat" || lateLevel["stars"].get<int>() < stars)
            << lateLevel["result"] << " with " << lateLevel["stars"] << " stars";
        // A victory is possible without coming first, so a late win must show a lower place.
        if (lateLevel["result"] == "Victory") {
            EXPECT_GT(lateLevel["place"].get<int>(), 1);
        }
    }
}

TEST_F(RaceRunTest, ChaseCarsWakeChangeLanesAndJoinFromTheSideRoadWhileThePlayerFinishes) {
    const nlohmann::json run = Play(14, Script(13));
    EXPECT_EQ(run["levelState"]["result"], "Victory") << run["levelState"]["failReason"];
    const nlohmann::json* chase = CarOfKind(run, "ChaseCar");
    const nlohmann::json* lanes = CarOfKind(run, "LaneSwitcherChaseCar");
    ASSERT_NE(chase, nullptr);
    ASSERT_NE(lanes, nullptr);
    EXPECT_TRUE((*chase)["woken"].get<bool>());
    EXPECT_TRUE((*lanes)["woken"].get<bool>());
    EXPECT_GE((*lanes)["laneChanges"].get<int>(), 1);
    // The side-road car turns in the nearer it comes, until it drives in the player's lane.
    const nlohmann::json* side = nullptr;
    // Searched by name because its kind alone need not single it out.
    for (const auto& c : run["computerCars"])
        if (c["name"] == "Matti") side = &c;
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE((*side)["sideRoad"].get<bool>()) << "it has joined the road";
    // Index 2 is z, across the road. The lanes lie 4 apart, so less than 2 means nearer the
    // player's lane than the next.
    EXPECT_LT(std::abs((*side)["position"][2].get<double>() - run["car"]["position"][2].get<double>()), 2.0);
    EXPECT_GT((*side)["position"][0].get<double>(), 100.0) << "down the road, past the side road's end";
}

TEST_F(RaceRunTest, PoliceCarsWakeFollowAndRamWhileThePlayerFinishes) {
    const nlohmann::json run = Play(17, Script(16));
    EXPECT_EQ(run["levelState"]["result"], "Victory") << run["levelState"]["failReason"];
    const nlohmann::json* follow = CarOfKind(run, "PoliceSpawnBehind");
    const nlohmann::json* ram = CarOfKind(run, "PoliceRam");
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(ram, nullptr);
    EXPECT_TRUE((*follow)["woken"].get<bool>());
    EXPECT_TRUE((*ram)["woken"].get<bool>());
    EXPECT_TRUE((*ram)["ramming"].get<bool>());
}

}  // namespace
