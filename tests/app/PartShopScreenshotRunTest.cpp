// Pictures of the part shop and the upgrades in the windowed game under a
// private X server: a paint-job view, the upgrade window, the upgrade
// ceremony half-way through its camera ride and the paint job's sparkle.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

struct ShotCase {
    const char* name;
    const char* clicks;  // after the garage opened at 1 s
    int frames;
    const char* state;
    const char* view;
    /// The Charger's bought upgrade level in the save; none below 0.
    int chargerLevel = -1;
};

class PartShopScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(PartShopScreenshot, ThePartShopShows) {
    const ShotCase& c = GetParam();
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game("part-shop-shot");
    test_support::MenuSave save;
    save.coins = 3000;
    save.gems = 30;
    if (c.chargerLevel >= 0) save.carLevels = {{Car::Charger, c.chargerLevel}};
    save.WriteTo(game.Path("data"));
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / (std::string("part-shop-") + c.name + ".png");
    const int code =
        game.RunWindowed("--fixed-step --frames " + std::to_string(c.frames) + " --input \"1:click=BtnStart;" +
                         c.clicks + "\" --data-dir " + game.Path("data").string() + " --screenshot " + shot.string() +
                         " --report " + game.Path("r.json").string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    const nlohmann::json r = GameProcess::ReadJson(game.Path("r.json"));
    ASSERT_TRUE(r.contains("garage")) << r.dump();
    EXPECT_EQ(r["garage"]["state"], c.state);
    EXPECT_EQ(r["garage"]["view"], c.view);
    EXPECT_TRUE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Views, PartShopScreenshot,
                         ::testing::Values(ShotCase{"paint-job", "2:click=TabPaintJob;2.5:click=BtnNextPart", 240,
                                                    "CUSTOMIZE_CAR", "PAINTJOB", -1},
                                           ShotCase{"upgrade-window", "2:click=BtnUpgrade", 200, "UPGRADE_PREVIEW",
                                                    "OVERVIEW", -1},
                                           ShotCase{"ceremony", "2:click=BtnUpgrade;2.5:click=BtnUpgradeAdvert", 186,
                                                    "UPGRADE_IN_PROGRESS", "UPGRADE_GAINED", -1},
                                           // Level 3 fits engine, accessories, then the paint job with its
                                           // sparkle round the car.
                                           ShotCase{"sparkle", "2:click=BtnUpgrade;2.5:click=BtnUpgradeAdvert", 222,
                                                    "SELECT_CAR", "OVERVIEW", 1}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.state); });

}  // namespace
