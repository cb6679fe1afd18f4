// Pictures of the test drive's two offers in the windowed game under a
// private X server: the in-level offer card at the third level start, and the
// garage's spotlight panel of the day's car (Delorean on 2026-12-18, day 1495).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/graphics/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"
#include "support/OfferScript.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

struct ShotCase {
    const char* name;
    std::string args;
    int frames;
    // A strip of the panel's own colour, in pixels of the 1280x720 window from its top left.
    int x0, y0, x1, y1;
};

class TestDriveScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(TestDriveScreenshot, TheOfferShows) {
    const ShotCase& c = GetParam();
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game("test-drive-shot");
    test_support::MenuSave{}.WriteTo(game.Path("data"));
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / (std::string("test-drive-") + c.name + ".png");
    const int code = game.RunWindowed("--fixed-step --width 1280 --height 720 --frames " + std::to_string(c.frames) +
                                      " " + c.args + " --data-dir " + game.Path("data").string() + " --screenshot " +
                                      shot.string() + " --report " + game.Path("r.json").string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << game.Err();
    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
        std::error_code ec;
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing, ec);
    }
    // The panels are a deep blue (#1E3A66, nearly opaque).
    int hits = 0, all = 0;
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) {
            const Color32 p = image.GetPixel(x, image.Height() - 1 - y);
            hits += std::abs(p.r - 0x1E) < 24 && std::abs(p.g - 0x3A) < 24 && std::abs(p.b - 0x66) < 24 ? 1 : 0;
            ++all;
        }
    EXPECT_GT(hits, all * 8 / 10) << "the panel at (" << c.x0 << ", " << c.y0 << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Offers, TestDriveScreenshot,
    ::testing::Values(
        ShotCase{"in-level", std::string("--seed 3 --level 0 --input \"") + test_support::kThirdStartScript + "\"", 900,
                 1020, 200, 1040, 260},
        ShotCase{"spotlight", "--clock 2026-12-18T13:00:00 --input \"1:click=BtnStart\"", 150, 469, 175, 475, 235}),
    [](const ::testing::TestParamInfo<ShotCase>& info) {
        return std::string(info.param.name) == "in-level" ? "InLevel" : "Spotlight";
    });

}  // namespace
