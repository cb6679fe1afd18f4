// The in-game screen as the player sees it: the game runs windowed under its
// own X server and its last frame must show the race clock, the counters and
// the pedals on level 0, the start countdown on the race of level 4, and the pause dialog
// after the pause button is pressed. The runs step game time by 1/60 s a frame
// (--fixed-step), so each shot shows the same moment however fast it renders.
#include <cmath>
#include <cstdlib>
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
using test_support::GameProcess;

constexpr int kWidth = 1280, kHeight = 720;
// The screen's canvas is 1920 x 1080 units, scaled to the window.
constexpr float kScale = kWidth / 1920.0f;

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool IsWhite(Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsYellow(Color32 c) { return c.r > 200 && c.g > 150 && c.b < 120; }
std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

struct Shot {
    engine::Texture2D image;
    nlohmann::json report;

    /// Canvas units from the top-left corner, y running down.
    Color32 At(float ux, float down) const {
        const int x = static_cast<int>(std::lround(ux * kScale));
        const int y = static_cast<int>(std::lround(down * kScale));
        return image.GetPixel(x, image.Height() - 1 - y);
    }
    /// Pixels in a canvas box (left, top, right, bottom, from the top-left) that pass `test`.
    int Count(float left, float top, float right, float bottom, const std::function<bool(Color32)>& test) const {
        int n = 0;
        for (float down = top; down <= bottom; down += 1 / kScale)
            for (float ux = left; ux <= right; ux += 1 / kScale) n += test(At(ux, down));
        return n;
    }
    std::string State() const {
        return report["levelState"].is_object() ? report["levelState"].value("state", "") : "";
    }
};

class HudScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// Runs a fresh game on `level` for `frames` frames and reads its last
    /// frame and report; false (with `why`) when no GL window opened.
    bool Capture(const std::string& level, int frames, const std::string& input, Shot& shot, std::string& why) {
        const fs::path png = game_.Path("shot.png");
        const fs::path report = game_.Path("report.json");
        fs::remove_all(game_.Path("data"));
        std::string args = "--level " + level + " --fixed-step --frames " + std::to_string(frames) + " --width " +
                           std::to_string(kWidth) + " --height " + std::to_string(kHeight) + " --screenshot " +
                           png.string() + " --report " + report.string() + " --data-dir " + game_.Path("data").string();
        if (!input.empty()) args += " --input \"" + input + "\"";
        const int code = game_.RunWindowed(args);
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error << "\n" << game_.Output();
        shot.report = GameProcess::ReadJson(report);
        EXPECT_FALSE(shot.report.is_discarded()) << game_.Output();
        return !HasFailure();
    }

    GameProcess game_{"hud"};
    static inline bool display_ = false;
    static inline std::string why_;
};

// Where the template puts things, in canvas units from the top-left corner.
constexpr float kRight = 1920, kBottom = 1080;

TEST_F(HudScreenshot, LevelZeroShowsClockCoinsAndPedals) {
    Shot s;
    std::string why;
    if (!Capture("0", 300, "0:gas", s, why)) {
        if (!why.empty()) GTEST_SKIP() << why;
        return;
    }
    ASSERT_EQ(s.report["level"], "0");
    ASSERT_EQ(s.State(), "Running") << s.report.dump();
    ASSERT_EQ(s.image.Width(), kWidth);
    ASSERT_EQ(s.image.Height(), kHeight);

    EXPECT_TRUE(Near(s.At(86, 81), Color32{255, 200, 61, 255}, 12)) << "coin icon " << Describe(s.At(86, 81));
    EXPECT_GT(s.Count(140, 46, 360, 116, IsWhite), 200) << "the coin count beside the icon";
    // The race clock: large white digits at the top centre, the target time under them in yellow.
    EXPECT_GT(s.Count(760, 40, 1160, 126, IsWhite), 800) << "clock digits";
    EXPECT_GT(s.Count(760, 134, 1160, 186, IsYellow), 300) << "target time";
    // Gas (green) at the bottom right, brake (red) at the bottom left, in their margins off the labels.
    const Color32 gas = s.At(kRight - 190, kBottom - 80), brake = s.At(190, kBottom - 80);
    EXPECT_TRUE(gas.g > gas.r + 40 && gas.g > gas.b + 20) << "gas pedal " << Describe(gas);
    EXPECT_TRUE(brake.r > brake.g + 60 && brake.r > brake.b + 60) << "brake pedal " << Describe(brake);
    const Color32 flip = s.At(190, kBottom - 400);
    EXPECT_TRUE(flip.b > flip.r + 40) << "backward flip button " << Describe(flip);
    EXPECT_GT(s.Count(kRight - 170, 46, kRight - 50, 166, IsWhite), 50) << "pause button sign";
}

TEST_F(HudScreenshot, ARaceCountsDown) {
    Shot s;
    std::string why;
    // 100 frames in, the "2" of the countdown is up and fully opaque.
    if (!Capture("4", 100, "", s, why)) {
        if (!why.empty()) GTEST_SKIP() << why;
        return;
    }
    ASSERT_EQ(s.report["level"], "4");
    ASSERT_EQ(s.State(), "NotStarted") << s.report.dump();
    // The countdown text sits a little below the centre, 300 units tall.
    EXPECT_GT(s.Count(860, 480, 1060, 760, IsWhite), 1500) << "no countdown digit in the centre";
    EXPECT_GT(s.Count(760, 40, 1160, 126, IsWhite), 800) << "the clock shows (00.00) during the countdown";
}

TEST_F(HudScreenshot, PauseButtonOpensThePauseDialog) {
    Shot s;
    std::string why;
    if (!Capture("5", 300, "2:click=BtnPause", s, why)) {
        if (!why.empty()) GTEST_SKIP() << why;
        return;
    }
    EXPECT_EQ(s.report["dialogs"], nlohmann::json::array({"PauseDialog"})) << s.report.dump();
    EXPECT_EQ(s.report["level"], "5");
    // Time stands still from the click on.
    EXPECT_NEAR(s.report["gameTime"].get<double>(), 2.0, 0.05);
    // A modal dims the world: the sky at the top right is dark now.
    const Color32 sky = s.At(1500, 300);
    EXPECT_LT(sky.r + sky.g + sky.b, 3 * 110) << "sky behind the dialog " << Describe(sky);
    // The dialog's title and its orange resume button stand out in the middle.
    EXPECT_GT(s.Count(400, 200, 1520, 880, IsYellow), 2000) << "the dialog's title and resume button";
    // The controls are down: no green gas pedal under the dimmed screen.
    const Color32 gas = s.At(kRight - 190, kBottom - 80);
    EXPECT_FALSE(gas.g > gas.r + 40 && gas.g > gas.b + 20) << "gas pedal still up " << Describe(gas);
}

// Headless too: the scripted click pauses the game and the report lists the dialog.
TEST(HudHeadless, PauseClickIsReported) {
    const GameProcess game("hud");
    const fs::path report = game.Path("report.json");
    ASSERT_EQ(game.Run("--headless --level 5 --frames 240 --input \"2:click=BtnPause\" --report " + report.string() +
                       " --data-dir " + game.Path("data").string()),
              0)
        << game.Err();
    const auto j = GameProcess::ReadJson(report);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["dialogs"], nlohmann::json::array({"PauseDialog"}));
    EXPECT_NEAR(j["gameTime"].get<double>(), 2.0, 0.05) << "game time stops at the click";
    EXPECT_EQ(j["levelState"]["state"], "NotStarted") << "paused inside the countdown";
}

}  // namespace
