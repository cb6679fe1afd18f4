// The results and the revive offer as the player sees them: the game runs
// windowed under its own X server, plays a level and its last frame shows the
// victory panel with its lit stars, or the checkpoint revive dialog after a
// crash past a checkpoint. Set SIDESTUNT_SHOT_DIR to keep the pictures.
#include <algorithm>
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

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

bool IsGold(Color32 c) { return c.r > 225 && c.g > 165 && c.g < 225 && c.b < 110; }
bool IsPanel(Color32 c) { return std::abs(c.r - 34) < 14 && std::abs(c.g - 48) < 14 && std::abs(c.b - 74) < 14; }
bool IsOrange(Color32 c) { return std::abs(c.r - 242) < 16 && std::abs(c.g - 154) < 16 && std::abs(c.b - 31) < 20; }

/// A screenshot in canvas units from the screen centre, y up (the 1920 x 1080 reference, grown to fit).
struct Shot {
    engine::Texture2D image;
    float scale = 1;

    Color32 At(float ux, float uy) const {
        const int x = static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale));
        const int y = static_cast<int>(std::lround(image.Height() / 2.0f - uy * scale));
        return image.GetPixel(x, image.Height() - 1 - y);
    }
    /// The share of pixels in the canvas box that pass the test.
    template <class Test>
    float Share(float x0, float y0, float x1, float y1, Test test) const {
        int hits = 0, all = 0;
        for (float uy = y0; uy <= y1; uy += 1 / scale)
            for (float ux = x0; ux <= x1; ux += 1 / scale) {
                hits += test(At(ux, uy)) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }
};

class ResultsScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// A headless run on the test's data folder; its exit status.
    int Headless(const std::string& args) {
        return game_.Run("--headless --data-dir " + game_.Path("data").string() + " " + args);
    }
    /// Plays windowed at 1280 x 720 and reads the last frame; false when no GL window opens.
    bool Capture(const std::string& name, const std::string& args, Shot& shot, std::string& why) {
        const fs::path png = game_.Path(name + ".png");
        // Fixed steps: the windowed run then plays exactly as the headless one.
        const int code = game_.RunWindowed("--data-dir " + game_.Path("data").string() + " " + args +
                                           " --fixed-step --width 1280 --height 720 --screenshot " + png.string());
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error << "\n" << game_.Output();
        shot.scale = std::min(1280 / 1920.0f, 720 / 1080.0f);
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, ec);
        }
        return true;
    }

    GameProcess game_{"results"};
    static inline bool display_ = false;
    static inline std::string why_;
};

TEST_F(ResultsScreenshot, VictoryPanelWithItsStarsAndButtons) {
    // Level 0 is won with the gas held (about 20 s); 4 s later the timeline has settled.
    Shot s;
    std::string why;
    if (!Capture("victory", "--level 0 --input 0:gas --frames 1500", s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    ASSERT_EQ(s.image.Width(), 1280);
    // The panel (1500 x 900) in the middle; its left column holds the stars.
    EXPECT_TRUE(IsPanel(s.At(-720, 0))) << "panel";
    EXPECT_FALSE(IsPanel(s.At(-800, 0))) << "outside the panel";
    // All three stars are lit gold: the finish, the time and every coin of the level taken.
    EXPECT_GT(s.Share(-590, 200, -490, 300, IsGold), 0.2f) << "star 1";
    EXPECT_GT(s.Share(-400, 200, -300, 300, IsGold), 0.2f) << "star 2";
    EXPECT_GT(s.Share(-210, 200, -110, 300, IsGold), 0.2f) << "star 3";
    // The "next" button, orange, last of the slanted column on the right.
    EXPECT_GT(s.Share(100, -305, 400, -270, IsOrange), 0.5f) << "next button";
}

TEST_F(ResultsScreenshot, ReviveDialogAfterACrashPastTheCheckpoint) {
    // A player past the first start (level 0 won, back to the menu) crashes past level 2's
    // first checkpoint with a held back flip; which start of the flip lands the car on its
    // roof depends on its tuning, so a headless probe finds one. The probe also uses up
    // the one-time spotlight tutorial; the windowed run, on fixed steps, plays the same.
    ASSERT_EQ(Headless("--level 0 --input \"0:gas;25:click=btn_menu\" --frames 1560"), 0) << game_.Output();
    const fs::path primed = game_.Path("primed");
    fs::rename(game_.Path("data"), primed);
    std::string crash;
    int crashFrames = 1500;
    for (const char* flipAt : {"7", "10", "12", "9", "8", "11", "6"}) {
        fs::remove_all(game_.Path("data"));
        fs::copy(primed, game_.Path("data"), fs::copy_options::recursive);
        const std::string input = std::string("0:gas;") + flipAt + ":gas+flipb";
        const fs::path report = game_.Path("probe.json");
        ASSERT_EQ(Headless("--width 1280 --height 720 --level 2 --frames 1500 --input \"" + input + "\" --report " +
                           report.string()),
                  0)
            << game_.Output();
        if (GameProcess::Read(report).find("\"ReviveDialog1\"") != std::string::npos) {
            crash = input;
            // The picture is taken a few seconds after the crash, while the ring is still full,
            // whichever flip it took (the race clock stops at the crash).
            const nlohmann::json j = GameProcess::ReadJson(report);
            if (j.contains("results") && !j["results"].empty())
                crashFrames = std::min(1500, static_cast<int>((j["results"][0]["time"].get<double>() + 3.5) * 60));
            break;
        }
    }
    ASSERT_FALSE(crash.empty()) << "no back flip crashed the car past the checkpoint";
    Shot s;
    std::string why;
    if (!Capture("revive", "--level 2 --frames " + std::to_string(crashFrames) + " --input \"" + crash + "\"", s, why))
        GTEST_SKIP() << why;
    if (HasFailure()) return;
    // The dialog's panel (1100 x 680) over the dimmed level.
    EXPECT_TRUE(IsPanel(s.At(-500, 0))) << "panel";
    // The countdown ring, gold while time is left, above the buttons.
    EXPECT_GT(s.Share(-95, 40, 95, 120, IsGold), 0.1f) << "countdown ring";
    // An easy level offers one free revive: only its orange button shows.
    EXPECT_GT(s.Share(-200, -190, 200, -120, IsOrange), 0.5f) << "free revive button";
}

}  // namespace
