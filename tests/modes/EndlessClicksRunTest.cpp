// An endless run played by clicks, headless and seeded: a death, the revive
// offer taken for an advert, the new life, a second death given up, the
// results. The report and the data folder keep the run, a second run knows
// its best, and the same command plays the same run again.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// Seed 1 with the gas held: the first death comes at about 25 s; the new life
// is thrown on at about 28 s, drives on over the stretch it was put on, and
// the second death comes at about 46 s.
constexpr const char* kClicks = "0:gas;26:click=Btn_FreeRevive;48:click=Btn_GiveUp";

class EndlessClicksRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& name) {
        const fs::path report = game.Path(name + ".json");
        const int code =
            game.Run("--headless --level EndlessLevel --seed 1 --frames 3000 --data-dir " + game.Path("data").string() +
                     " --input \"" + kClicks + "\" --report " + report.string());
        EXPECT_EQ(code, 0) << game.Output();
        EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"endless-clicks"};
};

TEST_F(EndlessClicksRunTest, ADeathARevivedLifeASecondDeathGivenUpAndTheResults) {
    const nlohmann::json r = Run("first");
    ASSERT_TRUE(r.contains("endless")) << r.dump();
    const nlohmann::json& e = r["endless"];
    EXPECT_EQ(r["car"]["deaths"], 2);
    EXPECT_EQ(e["lives"], 2);
    EXPECT_EQ(e["revives"], 1);
    const int points = e["points"];
    EXPECT_GT(points, 100);
    EXPECT_EQ(e["best"], points) << "a first run's score is the best";
    EXPECT_EQ(e["biome"], "Desert");
    ASSERT_EQ(r["results"].size(), 1u) << r.dump();
    EXPECT_EQ(r["results"][0]["result"], "Victory") << "an endless run ends with its score";
    EXPECT_TRUE(r["dialogs"].empty()) << r["dialogs"].dump();
    // A second run on the same data folder knows the best; the same command plays the same run.
    const nlohmann::json again = Run("second");
    EXPECT_EQ(again["endless"]["points"], points);
    EXPECT_EQ(again["endless"]["traceHash"], e["traceHash"]);
    EXPECT_EQ(again["endless"]["best"], points);
}

}  // namespace
