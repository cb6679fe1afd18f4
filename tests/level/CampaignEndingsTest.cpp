// Every campaign level, driven headless through the game's own --input run:
// whatever a player holds, a run ends (a death, a defeat or a victory) and
// never in an endless fall; the good runs win and stay on the level after.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRunner.h"
#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/io/TempDataFolder.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

namespace leveltest {
namespace {

constexpr int CampaignLevels = 49;
constexpr double RunLimit = 60;  // seconds of race clock

const std::vector<LevelData>& Table() {
    static const std::vector<LevelData> table = [] {
        engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
        return LevelDataBaker::GetLevelDataFromJson();
    }();
    return table;
}

/// The scene a level loads: its index, or the remap table's entry for a moved level.
std::string SceneOf(int gon) {
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/Json/changedIndexMap.json");
    const nlohmann::json remap = nlohmann::json::parse(in);
    const std::string index = std::to_string(Table().at(static_cast<std::size_t>(gon)).Index);
    return remap.contains(index) ? std::to_string(remap[index].get<int>()) : index;
}

/// Whether the level's scene starts the run by itself, before any pedal.
bool StartsItself(int gon) {
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/scenes/" + SceneOf(gon) + ".json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(R"("type": "StartImmediately")") != std::string::npos;
}

std::string Taps() {
    std::string s;
    for (int t = 0; t < 70; t += 2) s += std::to_string(t) + ":flipb;" + std::to_string(t + 1) + ":none;";
    return s;
}

struct Held {
    const char* what;
    std::string script;
};

LevelCheckReport::Level Drive(int gon, const std::string& script, LevelDrive::Watch& watch, double after = 0) {
    engine::test::TempDataFolder data;
    LevelDrive::Options o;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "run").string();
    o.maxSeconds = RunLimit;
    o.afterVictorySeconds = after;
    return LevelDrive::Run(gon, &script, o, &watch);
}

class CampaignEndings : public ::testing::TestWithParam<int> {};

TEST(CampaignEndingsTable, TheCampaignHasTheLevelsTheTablesBelowDrive) {
    EXPECT_EQ(static_cast<int>(Table().size()), CampaignLevels);
}

TEST_P(CampaignEndings, EveryHeldInputEndsTheRunWithinAMinute) {
    const int gon = GetParam();
    const Held inputs[] = {
        {"brake held from the start", "0:brake"},
        {"gas, then brake", "0:gas;4:brake"},
        {"gas with the back flip held", "0:gas+flipb"},
        {"a one-second flip tap every two seconds", Taps()},
        {"nothing at all", "0:none"},
    };
    for (const Held& held : inputs) {
        LevelDrive::Watch watch;
        const LevelCheckReport::Level run = Drive(gon, held.script, watch);
        std::printf("level %2d  %-42s %-8s %-22s clock %5.1f s  lowest y %7.1f  deaths %d\n", gon, held.what,
                    run.result.c_str(), run.failure.c_str(), run.time, watch.started ? watch.lowestY : 1.5,
                    watch.deaths);
        const LevelData& row = Table().at(static_cast<std::size_t>(gon));
        if (std::string(held.what) == "nothing at all" && StartsItself(gon)) {
            // The clock runs from the first frame; the car stands at its spot until the minute is up.
            EXPECT_EQ(run.result, "Timeout") << "level " << gon;
            EXPECT_TRUE(watch.started) << "level " << gon << ": the level did not start itself";
            EXPECT_GT(run.time, RunLimit - 1) << "level " << gon;
            EXPECT_LT(std::abs(run.endX), 1.0) << "level " << gon << ": the car stands at its spot";
            continue;
        }
        if (std::string(held.what) == "nothing at all" && !row.IsRacingLevel && !row.IsTrainRacing) {
            // Only races count down: elsewhere the clock waits for the first press.
            EXPECT_EQ(run.result, "Timeout") << "level " << gon;
            EXPECT_FALSE(watch.started) << "level " << gon << ": the clock ran with nothing pressed";
            EXPECT_EQ(run.time, 0.0) << "level " << gon;
            EXPECT_LT(std::abs(run.endX), 1.0) << "level " << gon << ": the car stands at its spot";
            continue;
        }
        if (std::string(held.what) == "nothing at all" && run.result == "Timeout") {
            // A race counts down; then the car stands at its spot until the pause dialog restarts it.
            EXPECT_GT(watch.lowestY, -2.0) << "level " << gon;
            EXPECT_LT(std::abs(run.endX), 1.0) << "level " << gon;
            continue;
        }
        EXPECT_TRUE(watch.started) << "level " << gon << ", " << held.what;
        EXPECT_TRUE(run.result == "Victory" || run.result == "Defeat")
            << "level " << gon << ", " << held.what << ": " << run.result << " " << run.failure;
        EXPECT_LE(run.time, RunLimit) << "level " << gon << ", " << held.what;
        EXPECT_GT(watch.lowestY, -60.0) << "level " << gon << ", " << held.what << ": fell for ever";
    }
}

TEST_P(CampaignEndings, TheGoodRunWinsAndTheCarStaysOnTheLevelFor30SecondsMore) {
    const int gon = GetParam();
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    ASSERT_TRUE(book) << error;
    const std::string* script = book->Text(Table().at(static_cast<std::size_t>(gon)).Index);
    ASSERT_NE(script, nullptr);
    LevelDrive::Watch watch;
    const LevelCheckReport::Level run = Drive(gon, *script, watch, 30);
    ASSERT_EQ(run.result, "Victory") << "level " << gon << ": " << run.failure;
    std::printf("level %2d  goal at y %.1f, lowest after the win %.1f\n", gon, watch.goalY, watch.lowestYAfterVictory);
    // The goal stands 2 m over the road; the run-out lies at the road's height.
    EXPECT_GT(watch.lowestYAfterVictory, watch.goalY - 4) << "level " << gon << ": fell off past the goal";
}

INSTANTIATE_TEST_SUITE_P(Level, CampaignEndings, ::testing::Range(0, CampaignLevels));

/// The global order numbers of the levels whose scenes are named here.
std::vector<int> LevelsOfScenes(const std::vector<std::string>& scenes) {
    std::vector<int> gons;
    for (int gon = 0; gon < static_cast<int>(Table().size()); ++gon)
        if (std::find(scenes.begin(), scenes.end(), SceneOf(gon)) != scenes.end()) gons.push_back(gon);
    EXPECT_EQ(gons.size(), scenes.size());
    return gons;
}

TEST(CampaignLoopsAndFlips, GasAloneWinsEveryLoopLevel) {
    for (const int gon : LevelsOfScenes({"6", "12", "16", "19", "23", "25"})) {
        LevelDrive::Watch watch;
        const LevelCheckReport::Level run = Drive(gon, "0:gas", watch);
        EXPECT_EQ(run.result, "Victory") << "level " << gon << ": " << run.failure << " at x " << run.endX;
    }
}

TEST(CampaignLoopsAndFlips, GasWithTheBackFlipHeldOverAJumpFlipsAndLandsOnCurvedAndStraightLevels) {
    // Curved levels and a straight one: gas all the way, the back
    // flip held for a second as the car leaves one of its jumps.
    const struct {
        const char* scene;
        const char* script;
    } runs[] = {
        {"3", "0:gas;16.6:gas+flipb;17.6:gas"},  {"7", "0:gas;15.2:gas+flipb;16.2:gas"},
        {"11", "0:gas;19:gas+flipb;20:gas"},     {"14", "0:gas;13.1:gas+flipb;14.1:gas"},
        {"18", "0:gas;23.1:gas+flipb;24.1:gas"}, {"21", "0:gas;6.5:gas+flipb;7.5:gas"},
        {"24", "0:gas;16.3:gas+flipb;17.3:gas"}, {"2", "0:gas;4.44:gas+flipb;5.84:gas"},
    };
    for (const auto& r : runs) {
        const int gon = LevelsOfScenes({r.scene}).at(0);
        LevelDrive::Watch watch;
        const LevelCheckReport::Level run = Drive(gon, r.script, watch);
        EXPECT_EQ(watch.curved, std::string(r.scene) != "2") << "scene " << r.scene;
        EXPECT_GE(run.flips, 1) << "scene " << r.scene;
        EXPECT_TRUE(watch.landedAfterFlip) << "scene " << r.scene;
        EXPECT_EQ(run.result, "Victory") << "scene " << r.scene << ": " << run.failure;
    }
}

TEST(CampaignCheckerAndInput, ALevelsScriptRunsAlikeInTheCheckerAndInTheGamesInputRun) {
    // A loop level: its script lifts off the gas and takes flips at set moments,
    // so a clock off by a few frames would end it differently.
    const int gon = LevelsOfScenes({"6"}).at(0);
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    ASSERT_TRUE(book) << error;
    const std::string script = *book->Text(Table()[static_cast<std::size_t>(gon)].Index);
    LevelDrive::Watch watch;
    const LevelCheckReport::Level checked = Drive(gon, script, watch);
    ASSERT_EQ(checked.result, "Victory") << checked.failure;

    engine::test::TempDataFolder data;
    app::GameOptions o;
    o.headless = true;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "game").string();
    o.seed = 1;
    o.level = std::to_string(gon);
    o.input = script;
    o.frames = static_cast<std::int64_t>((watch.readyTime + checked.time + 1) * 60);
    o.reportPath = (data.Path() / "report.json").string();
    ASSERT_EQ(app::GameRunner(o).Run(), 0);
    std::ifstream in(o.reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    const nlohmann::json& level = report["levelState"];
    EXPECT_EQ(level["state"], "GameOver");
    EXPECT_EQ(level["result"], checked.result);
    EXPECT_NEAR(level["time"].get<double>(), checked.time, 1e-3);
    EXPECT_EQ(level["stars"].get<int>(), checked.stars);
    EXPECT_EQ(report["car"]["flips"].get<int>(), checked.flips);
}

}  // namespace
}  // namespace leveltest
