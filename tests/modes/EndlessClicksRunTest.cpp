// An endless run played by clicks, headless and seeded: a death, the revive
// offer taken for an advert, the new life, a second death given up, the
// results. The report and the data folder keep the run, a second run knows
// its best, and the same command plays the same run again; the same from the
// main menu by clicks.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// Seed 1 with the gas held: the first death comes at about 21 s; the new life
// is thrown on at about 28 s, drives on some 200 m, and the second death comes
// at about 39 s, where a hard landing leaves the car too slow for its stretch.
constexpr const char* kClicks = "0:gas;26:click=Btn_FreeRevive;48:click=Btn_GiveUp";

// The same run started from the main menu of a returning player whose map has
// reached the endless column: the endless page, its start, the garage's play;
// the level is running about 3.2 s in, and everything after comes that much later.
constexpr const char* kMenuClicks =
    "0:gas;1:click=Side_Endless;2:click=BtnEndlessStart;3:click=BtnPlay;29:click=Btn_FreeRevive;"
    "51:click=Btn_GiveUp";

class EndlessClicksRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& name, const std::string& start = "--level EndlessLevel ",
                       const char* clicks = kClicks, int frames = 3000) {
        const fs::path report = game.Path(name + ".json");
        const int code =
            game.Run("--headless " + start + "--seed 1 --frames " + std::to_string(frames) + " --data-dir " +
                     game.Path("data").string() + " --input \"" + clicks + "\" --report " + report.string());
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

TEST_F(EndlessClicksRunTest, FromTheMainMenuByClicksThroughTheEndlessPageToTheResults) {
    test_support::MenuSave save;
    save.columnsUnlocked = 25;
    save.WriteTo(game.Path("data"));
    const nlohmann::json r = Run("menu", "", kMenuClicks, 3300);
    EXPECT_EQ(game.Err().find("no button"), std::string::npos) << game.Err();
    EXPECT_EQ(r["level"], "EndlessLevel") << r.dump();
    ASSERT_TRUE(r.contains("endless")) << r.dump();
    const nlohmann::json& e = r["endless"];
    EXPECT_EQ(r["car"]["deaths"], 2);
    EXPECT_EQ(e["lives"], 2);
    EXPECT_EQ(e["revives"], 1);
    const int points = e["points"];
    EXPECT_GT(points, 100);
    EXPECT_EQ(e["best"], points);
    ASSERT_EQ(r["results"].size(), 1u) << r.dump();
    EXPECT_EQ(r["results"][0]["result"], "Victory");
    // The same clicks again on the same folder: the same run, and it knows the best the first one left.
    const nlohmann::json again = Run("menu-again", "", kMenuClicks, 3300);
    EXPECT_EQ(again["endless"]["traceHash"], e["traceHash"]);
    EXPECT_EQ(again["endless"]["points"], points);
    EXPECT_EQ(again["endless"]["best"], points);
}

}  // namespace
