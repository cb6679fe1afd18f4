// The game executable with ghosts: a won run of level 0 is kept in the ghost
// folder, and a later, slower run drives beside a ghost that is where the
// first run was at the same race time.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

class GhostRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& args, const std::string& name) {
        const fs::path report = game.Path(name + ".json");
        EXPECT_EQ(game.Run("--headless --level 0 " + args + " --report " + report.string()), 0) << game.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"ghost"};
};

TEST_F(GhostRunTest, AWonRunIsKeptAndASlowerRunDrivesBesideItsGhost) {
    const std::string data = " --data-dir " + game.Path("data").string();
    const nlohmann::json won = Run("--frames 1800 --input 0:gas" + data, "won");
    ASSERT_EQ(won["levelState"]["result"], "Victory") << won.dump();
    EXPECT_FALSE(won["ghost"]["found"]) << "the first run has no ghost to race";
    ASSERT_TRUE(fs::is_regular_file(game.Path("data") / "Drives" / "_1_0"));

    // The same drive once more on a fresh folder, stopped half way: where the first run was then.
    const nlohmann::json again = Run("--frames 600 --input 0:gas --data-dir " + game.Path("fresh").string(), "again");
    // The slower run on the first run's folder, stopped at the same frame.
    const nlohmann::json slow = Run("--frames 600 --input \"0:gas;0.5:none;2.5:gas\"" + data, "slow");
    const nlohmann::json& ghost = slow["ghost"];
    ASSERT_TRUE(ghost["found"]) << slow.dump();
    EXPECT_TRUE(ghost["shown"]);
    EXPECT_GT(ghost["samples"].get<int>(), 100);
    ASSERT_EQ(slow["levelState"]["state"], "Running");
    ASSERT_NEAR(slow["levelState"]["time"].get<double>(), again["levelState"]["time"].get<double>(), 1e-3);

    const auto& g = ghost["position"];
    const auto& first = again["car"]["position"];
    EXPECT_NEAR(g[0].get<double>(), first[0].get<double>(), 1.5) << "x";
    EXPECT_NEAR(g[1].get<double>(), first[1].get<double>(), 0.5) << "y";
    EXPECT_NEAR(g[2].get<double>(), first[2].get<double>(), 0.2) << "z";
    EXPECT_LT(slow["car"]["position"][0].get<double>(), g[0].get<double>() - 5) << "the ghost is ahead";
}

}  // namespace
