// Pictures of the garage in the windowed game under a private X server: a key
// car with its notice and price, and an owned car with its stats and part tabs.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// One picture: the clicks that lead to a car and what the report must then say about it. The car's
// name also names the test, so it has to be unique among the cases and made of characters that
// googletest accepts.
struct ShotCase {
    const char* file;
    const char* clicks;  // after the garage opened at 1 s
    const char* car;
    bool keyNotice;
};

class GarageScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(GarageScreenshot, TheGarageShowsTheCar) {
    const ShotCase& c = GetParam();
    std::string why;
    // Without a display there is nothing to draw on, so the test is skipped with the reason
    // instead of failing.
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game("garage-shot");
    test_support::MenuSave save;
    save.coins = 3000;
    save.gems = 30;
    save.WriteTo(game.Path("data"));
    // The picture goes to the shared output folder, not the game's own folder, and each case needs
    // its own file name there.
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / c.file;
    // The case's clicks are joined to the one that opens the garage, inside the same quoted input
    // value.
    const int code = game.RunWindowed("--fixed-step --frames 540 --input \"1:click=BtnStart;" + std::string(c.clicks) +
                                      "\" --data-dir " + game.Path("data").string() + " --screenshot " + shot.string() +
                                      " --report " + game.Path("r.json").string());
    // Asked before the exit status is checked, so that a run that found no window counts as
    // skipped and not as failed.
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    const nlohmann::json r = GameProcess::ReadJson(game.Path("r.json"));
    ASSERT_TRUE(r.contains("garage")) << r.dump();
    // The report is checked besides the picture, since the file's existence alone says nothing of
    // which car it shows.
    EXPECT_EQ(r["garage"]["open"], true);
    EXPECT_EQ(r["garage"]["shownCar"], c.car);
    EXPECT_EQ(r["garage"]["keyNotice"], c.keyNotice);
    EXPECT_TRUE(fs::exists(shot));
}

// Four clicks forward lead from Charger to Fastback, the key car. The other case goes one car on
// and one back, so it ends on the owned Charger after the display has changed twice.
INSTANTIATE_TEST_SUITE_P(Cars, GarageScreenshot,
                         ::testing::Values(ShotCase{"garage-key-car.png",
                                                    "2.5:click=BtnNextCar;3.5:click=BtnNextCar;4.5:click=BtnNextCar;"
                                                    "5.5:click=BtnNextCar",
                                                    "Fastback", true},
                                           ShotCase{"garage-owned-car.png", "2.5:click=BtnNextCar;3.5:click=BtnPrevCar",
                                                    "Charger", false}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.car); });

}  // namespace
