// The environment as the report shows it: a fog bank a level drives through,
// and the menu's backdrop reached from the start.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

class EnvironmentRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& options, const std::string& name) {
        const fs::path report = game.Path(name + ".json");
        EXPECT_EQ(game.Run("--headless --data-dir " + game.Path(name).string() + " " + options + " --report " +
                           report.string()),
                  0)
            << game.Err();
        return nlohmann::json::parse(GameProcess::Read(report))["environment"];
    }
    GameProcess game{"environment"};
};

TEST_F(EnvironmentRunTest, SeaMistFadesInAndBackAsTheCarDrivesThrough) {
    // The ocean level (order 21) with its good run: a fog bank over the road after the first kicker.
    const std::string level = "--level 21 --input \"0:gas;4.77:gas+flipb;5.77:gas\" --frames ";
    struct Row {
        int frames;
        float start, end;
    };
    for (const Row r : {Row{500, 100, 700}, Row{720, 4, 70}, Row{1000, 100, 700}}) {
        const nlohmann::json e = Run(level + std::to_string(r.frames), "f" + std::to_string(r.frames));
        EXPECT_EQ(e["fog"], true);
        EXPECT_EQ(e["fogMode"], "linear");
        EXPECT_NEAR(e["fogStart"].get<double>(), r.start, 1e-3) << r.frames;
        EXPECT_NEAR(e["fogEnd"].get<double>(), r.end, 1e-3) << r.frames;
        // The camera's background follows the fog once a fade is over.
        EXPECT_EQ(e["background"], e["fogColor"]) << r.frames;
        EXPECT_EQ(e["camera"], "Main Camera");
        EXPECT_FALSE(e["backdrop"].is_null()) << "every level has its sky";
    }
}

TEST_F(EnvironmentRunTest, MenuShowsItsBackdropThroughItsOwnCamera) {
    // The first start plays level 0; its results' continue button leads to the menu.
    const nlohmann::json e = Run("--input \"0:gas;24:click=btn_continue\" --frames 1700", "menu");
    EXPECT_EQ(e["camera"], "MenuEye");
    EXPECT_EQ(e["liveCamera"], "LevelSelectionCamera");
    EXPECT_TRUE(e["backdrop"].is_null()) << "no level's sky in the menu";
}

}  // namespace
