// The developer tools in the windowed game under a private X server: a
// returning player opens the hidden panel on the menu with eight quick
// presses, turns the frame-rate line on and unlocks the levels, then starts
// the level; its picture shows the frame-rate line at the top and the log
// overlay's band with the three lines. And --photo writes a car's picture.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using nlohmann::json;
using test_support::GameProcess;

constexpr int kWidth = 1280, kHeight = 720;

/// Pixels in a box given from the top-left corner that pass `test`, as a share of the box.
double Share(const engine::Texture2D& image, int left, int top, int right, int bottom,
             const std::function<bool(Color32)>& test) {
    int n = 0, hit = 0;
    for (int down = top; down < bottom; ++down)
        for (int x = left; x < right; ++x, ++n) hit += test(image.GetPixel(x, image.Height() - 1 - down));
    return n ? static_cast<double>(hit) / n : 0;
}

bool Black(Color32 c) { return c.r < 12 && c.g < 12 && c.b < 12; }
bool White(Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }
// The frame-rate line's navy (0, 0, 0.5), blended at the glyphs' edges.
bool Navy(Color32 c) { return c.b > 90 && c.b > c.r + 60 && c.b > c.g + 60 && c.r < 60; }

TEST(DebugScreenshot, TheFrameRateAndLogOverlaysOverALevel) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game("debugshot");
    const fs::path data = game.Path("data");
    // A player who has won the first level lands in the main menu on the next start.
    ASSERT_EQ(game.Run("--headless --frames 2400 --level 0 --input 0:gas --data-dir " + data.string()), 0)
        << game.Err();
    std::string input = "3:click=DebugHiddenButton";
    for (int i = 1; i < 8; ++i) input += ";" + std::to_string(3 + 0.1 * i) + ":click=DebugHiddenButton";
    input += ";4:click=BtnDebugFps;4.2:click=BtnDebugUnlock;4.4:click=BtnDebugClose;4.6:click=BtnStart;6:click=BtnPlay";
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "debug-overlays.png";
    const fs::path report = game.Path("r.json");
    const int code = game.RunWindowed("--debug --fixed-step --frames 600 --width 1280 --height 720 --input \"" + input +
                                      "\" --data-dir " + data.string() + " --screenshot " + shot.string() +
                                      " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    EXPECT_EQ(game.Err().find("no button"), std::string::npos) << game.Err();
    const json r = GameProcess::ReadJson(report);
    EXPECT_EQ(r["level"], "0");
    EXPECT_EQ(r["debug"]["fpsOverlay"], true);
    EXPECT_EQ(r["debug"]["logLines"], 3);

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    ASSERT_EQ(image.Width(), kWidth);
    ASSERT_EQ(image.Height(), kHeight);
    // "16.7 ms (60 fps, 60 avg fps)" from an eighth of the width, one 25th of the height tall.
    EXPECT_GT(Share(image, kWidth / 8, 0, kWidth / 8 + 320, kHeight / 25, Navy), 0.08) << "the frame-rate line";
    EXPECT_EQ(Share(image, 0, 0, kWidth / 8 - 4, kHeight / 25, Navy), 0) << "nothing left of it";
    // Three lines: a black band from 0.70 to 0.82 of the height, the full width, white text in its middle.
    const int top = static_cast<int>(0.70 * kHeight), bottom = top + kHeight * 3 / 25;
    EXPECT_GT(Share(image, 0, top + 2, kWidth, bottom - 2, Black), 0.75) << "the log band";
    EXPECT_GT(Share(image, kWidth / 2 - 120, top, kWidth / 2 + 120, bottom, White), 0.08) << "the log lines";
    EXPECT_LT(Share(image, 0, top - 30, kWidth, top - 4, Black), 0.5) << "the band starts where it should";
}

TEST(PhotoScreenshot, ThePhotoOptionWritesTheCarsPictureAndEnds) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game("photo");
    const fs::path photo = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "photo-option-Monster.png";
    fs::remove(photo);
    const int code = game.RunWindowed("--photo Monster=" + photo.string() + " --data-dir " +
                                      game.Path("data").string() + " --report " + game.Path("r.json").string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(photo.string(), image, error)) << error;
    EXPECT_EQ(image.Width(), 342);
    EXPECT_EQ(image.Height(), 256);
    const json r = GameProcess::ReadJson(game.Path("r.json"));
    EXPECT_LT(r["frames"].get<int>(), 200) << "the run ends with the picture";
}

}  // namespace
