// An endless run played by clicks from the main menu, headless and seeded:
// the endless page, its start button and the garage's Play; a death, the
// revive offer taken for an advert, the launch, a second death given up,
// the results. The report and the data folder keep the run, a second run
// knows its best, and the same command plays the same run again.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// The menu opens by 1 s; the road starts at about 3.5 s and its first death comes
// at about 28 s, the second at about 40 s (seed 1, the gas held throughout).
constexpr const char* kClicks = "0:gas;1:click=Side_Endless;1.5:click=BtnEndlessStart;2.5:click=BtnPlay;"
                                "REVIVE:click=Btn_FreeRevive;GIVEUP:click=Btn_GiveUp";

class EndlessClicksRunTest : public ::testing::Test {
protected:
    EndlessClicksRunTest() {
        test_support::MenuSave save;
        save.columnsUnlocked = 26;  // the endless page opens with column 25
        save.WriteTo(game.Path("data"));
    }
    nlohmann::json Run(const std::string& name, const std::string& input, int frames) {
        const fs::path report = game.Path(name + ".json");
        const int code = game.Run("--headless --seed 1 --data-dir " + game.Path("data").string() + " --frames " +
                                  std::to_string(frames) + " --input \"" + input + "\" --report " + report.string());
        EXPECT_EQ(code, 0) << game.Output();
        EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
        return GameProcess::ReadJson(report);
    }
    static std::string Clicks(double revive, double giveUp) {
        std::string s = kClicks;
        s.replace(s.find("REVIVE"), 6, std::to_string(revive));
        s.replace(s.find("GIVEUP"), 6, std::to_string(giveUp));
        return s;
    }
    GameProcess game{"endless-clicks"};
};

TEST_F(EndlessClicksRunTest, ADeathARevivedLifeASecondDeathGivenUpAndTheResults) {
    const std::string clicks = Clicks(REVIVE_AT, GIVEUP_AT);
    const nlohmann::json r = Run("first", clicks, FRAMES);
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
    // A second run on the same data knows the best; the same command plays the same run.
    const nlohmann::json again = Run("second", clicks, FRAMES);
    EXPECT_EQ(again["endless"]["points"], points);
    EXPECT_EQ(again["endless"]["traceHash"], e["traceHash"]);
    EXPECT_EQ(again["endless"]["best"], points);
}

}  // namespace
