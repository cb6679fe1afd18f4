// What the player sees of a jump: level 2 in the air over its kicker, at two
// window sizes, as a side view with the car near its framing point, and the
// car's shadow on the road below it, which the same frame drawn without
// shadows lacks, within the frame's draw-call budget. Set SIDESTUNT_SHOT_DIR
// to keep the pictures.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/graphics/Texture2D.h"
#include "engine/io/PreferencesStore.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

// Fixed steps: frame 330 of a run with the gas held is the car high over the road after the kicker.
constexpr int kInTheAir = 310;

struct Frame {
    engine::Texture2D image;
    nlohmann::json report;
};

class SideViewScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// Level 2 with the gas held, windowed; false when no GL window opens.
    bool Capture(const std::string& name, int width, int height, bool shadows, Frame& frame, std::string& why) {
        const fs::path data = game_.Path(name), png = game_.Path(name + ".png"), report = game_.Path(name + ".json");
        fs::create_directories(data);
        // The settings screen's choice, stored: shadows off picks the plain quality level.
        engine::PreferencesStore prefs(data);
        prefs.SetInt("useShadowsAndroid", shadows ? 1 : 0);
        EXPECT_TRUE(prefs.Save());
        const int code = game_.RunWindowed("--level 2 --input 0:gas --fixed-step --frames " +
                                           std::to_string(kInTheAir) + " --width " + std::to_string(width) +
                                           " --height " + std::to_string(height) + " --data-dir " + data.string() +
                                           " --screenshot " + png.string() + " --report " + report.string());
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), frame.image, error)) << error;
        frame.report = GameProcess::ReadJson(report);
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(png, fs::path(keep) / ("sideview_" + png.filename().string()),
                          fs::copy_options::overwrite_existing, ec);
        }
        return true;
    }

    GameProcess game_{"sideview"};
    static inline bool display_ = false;
    static inline std::string why_;
};

int Brightness(Color32 c) { return c.r + c.g + c.b; }

void ExpectFramed(const nlohmann::json& report) {
    const nlohmann::json& car = report["car"];
    ASSERT_TRUE(car.contains("viewport")) << report.dump();
    EXPECT_GT(car["position"][1].get<double>(), 4) << "high in the air";
    const double cx = car["viewport"][0], cy = car["viewport"][1];
    EXPECT_TRUE(cx > 0.3 && cx < 0.6 && cy > 0.3 && cy < 0.7) << cx << ", " << cy << ": near the framing point";
}

TEST_F(SideViewScreenshot, InTheAirTheCarIsFramedAndItsShadowLiesOnTheRoadBelow) {
    Frame lit, plain;
    std::string why;
    if (!Capture("shadows_720", 1280, 720, true, lit, why)) GTEST_SKIP() << why;
    if (!Capture("noshadows_720", 1280, 720, false, plain, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    ExpectFramed(lit.report);
    const double cx = lit.report["car"]["viewport"][0], cy = lit.report["car"]["viewport"][1];
    EXPECT_EQ(plain.report["car"]["viewport"], lit.report["car"]["viewport"]) << "the same frame twice";

    // Where the frame with shadows is darker than the one without is the shadow.
    int below = 0, elsewhere = 0;
    const engine::Texture2D& a = lit.image;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (Brightness(a.GetPixel(x, y)) + 60 > Brightness(plain.image.GetPixel(x, y))) continue;
            const double u = (x + 0.5) / a.Width(), v = (y + 0.5) / a.Height();
            const bool underCar = u > cx - 0.2 && u < cx + 0.1 && v < cy - 0.1;
            (underCar ? below : elsewhere) += 1;
        }
    EXPECT_GT(below, a.Width() * a.Height() / 1200) << "a car-sized shadow on the road below the car";
    EXPECT_LT(elsewhere, below / 2) << "and little else darkened";

    const int withShadows = lit.report["drawCalls"], without = plain.report["drawCalls"];
    RecordProperty("drawCalls", std::to_string(withShadows) + " with shadows, " + std::to_string(without) + " without");
    EXPECT_GT(withShadows, without) << "the shadow map costs its casters' calls";
    EXPECT_LE(withShadows, 100) << "the frame's budget";
}

TEST_F(SideViewScreenshot, TheFullHdWindowFramesTheJumpTheSameWay) {
    Frame lit;
    std::string why;
    if (!Capture("shadows_1080", 1920, 1080, true, lit, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    ExpectFramed(lit.report);
    EXPECT_LE(lit.report["drawCalls"].get<int>(), 100);
}

}  // namespace
