// The menus in the built game, driven by clicks as a player would: a new
// player wins the first level, goes on to the menu (where the menu's music
// plays again) and opens every section of the side bar and the store; with
// every column open, each campaign level starts by two taps on its button of
// the level map and Play, the map scrolled to it first.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// Level 0 is won with the gas held at about 20 s; its results offer "next" from about 24 s.
constexpr const char* kWinFirstLevel = "0:gas;26:click=btn_continue";

struct SectionCase {
    const char* label;
    const char* clicks;  // after the menu opened
    const char* section;
    bool storeOpen;
    const char* storeSection;
};

class MenuRun : public ::testing::TestWithParam<SectionCase> {
protected:
    nlohmann::json Run(const std::string& data, const std::string& input, int frames) {
        const fs::path report = game_.Path("report.json");
        const int code = game_.Run("--headless --data-dir " + game_.Path(data).string() + " --frames " +
                                   std::to_string(frames) + " --input \"" + input + "\" --report " + report.string());
        EXPECT_EQ(code, 0) << game_.Output();
        EXPECT_EQ(game_.Err().find("--input: no"), std::string::npos) << game_.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game_{"menu-run"};
};

TEST_P(MenuRun, FromAnEmptyDataFolderTheFirstLevelIsWonAndASectionOpensByClicks) {
    const SectionCase& c = GetParam();
    const nlohmann::json r = Run("data", std::string(kWinFirstLevel) + ";" + c.clicks, 1800);
    ASSERT_EQ(r["results"].size(), 1u) << r.dump();
    EXPECT_EQ(r["results"][0]["result"], "Victory");
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"Base"})) << "back in the menu, the level unloaded";
    ASSERT_TRUE(r.contains("menu")) << r.dump();
    const nlohmann::json& m = r["menu"];
    EXPECT_EQ(m["section"], c.section);
    EXPECT_EQ(m["store"]["open"], c.storeOpen);
    EXPECT_EQ(m["store"]["section"], c.storeSection);
    EXPECT_EQ(m["selectedLevel"], 1) << "next chose the second level";
    // The level's music gave way to the menu's when the menu opened.
    EXPECT_EQ(m["music"], "menu");
}

INSTANTIATE_TEST_SUITE_P(
    Sections, MenuRun,
    ::testing::Values(
        SectionCase{"Levels", "27:click=Side_Cups;28:click=Side_Levels", "LEVEL_SELECTION", false, ""},
        SectionCase{"Events", "27:click=Side_Events", "EVENTS", false, ""},
        SectionCase{"Cups", "27:click=Side_Cups", "CUP_RACING_SELECTION", false, ""},
        SectionCase{"Endless", "27:click=Side_Endless", "ENDLESS", false, ""},
        SectionCase{"Tasks", "27:click=Side_Tasks;28:click=BtnOpenDailyTasks", "TASKS", false, ""},
        SectionCase{"StorePage", "27:click=Side_Store", "STORE", false, ""},
        SectionCase{"StorePanel", "27:click=BtnMore_coin;28:click=Tab_2", "LEVEL_SELECTION", true, "Exchange"},
        SectionCase{"StoreOverTheGarage", "27:click=BtnStart;28:click=BtnGarage_gem", "LEVEL_SELECTION", true, "Gem"}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.label); });

/// The scene each level loads: its index, or the remap table's scene for a remapped index.
std::string SceneOf(int gon) {
    const nlohmann::json levels = GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "Json/Levels.json");
    const nlohmann::json remap = GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "Json/changedIndexMap.json");
    const int index = levels.begin()->at(static_cast<std::size_t>(gon))["Index"].get<int>();
    const std::string key = std::to_string(index);
    return remap.contains(key) ? std::to_string(remap[key].get<int>()) : key;
}

int LevelCount() {
    const nlohmann::json levels = GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "Json/Levels.json");
    return static_cast<int>(levels.begin()->size());
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, StartsByTwoTapsOnTheMapAndPlay) {
    const int gon = GetParam();
    const int count = LevelCount();
    ASSERT_LT(gon, count);
    GameProcess game("every-level");
    test_support::MenuSave save;
    save.columnsUnlocked = 100;
    save.currentLevel = (gon + 1) % count;  // another level is selected: the first tap selects this one
    save.WriteTo(game.Path("data"));
    // The map scrolls so the level's button is in view; its pool slot is its index modulo 25.
    const std::string button = "LevelButton_" + std::to_string(gon % 25);
    const std::string scroll = std::to_string(static_cast<double>(gon) / (count - 1));
    const std::string input =
        "0.5:scroll=LevelMap:" + scroll + ";1:click=" + button + ";1.5:click=" + button + ";2.5:click=BtnPlay";
    const fs::path report = game.Path("report.json");
    ASSERT_EQ(game.Run("--headless --data-dir " + game.Path("data").string() + " --frames 300 --input \"" + input +
                       "\" --report " + report.string()),
              0)
        << game.Output();
    EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
    const nlohmann::json r = GameProcess::ReadJson(report);
    EXPECT_EQ(r["level"], SceneOf(gon)) << r.dump();
    ASSERT_TRUE(r.contains("menu"));
    EXPECT_EQ(r["menu"]["selectedLevel"], gon);
    EXPECT_EQ(r["menu"]["open"], false) << "the level runs";
}

INSTANTIATE_TEST_SUITE_P(Campaign, EveryLevel, ::testing::Range(0, 26));

}  // namespace
