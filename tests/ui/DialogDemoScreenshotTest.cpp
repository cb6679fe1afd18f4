// The dialog demo as the player sees it: the game runs windowed under its own
// X server at a 16:9, a wide phone and a 4:3 size, and its last frame must
// show the two-button dialog centred with its title and buttons, and the text
// toast above it, wherever the canvas scaler puts them. Headless, the demo
// holds still once both are in, whatever the frame rate, until a button is pressed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "support/GameProcess.h"
#include "support/TestSession.h"
#include "ui/DialogDemo.h"
#include "ui/DialogMgr.h"
#include "ui/ToastMgr.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

// The demo's colours as authored: panel #22304A (95 % opaque), title #FFC83D,
// buttons #4A6A9A and #F29A1F.
const Color32 kPanel{34, 48, 74, 255};
const Color32 kLeftButton{74, 106, 154, 255};
const Color32 kRightButton{242, 154, 31, 255};

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool IsTitleYellow(Color32 c) { return c.r > 200 && c.g > 160 && c.g < 230 && c.b < 120; }
bool IsWhite(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsDark(Color32 c) { return c.r < 30 && c.g < 30 && c.b < 35; }

std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

/// A screenshot read with y running down from the top, as on screen, in
/// canvas units from the screen centre: the host's scaler shows a 1920 x 1080
/// reference and grows it to fill the screen.
struct Shot {
    engine::Texture2D image;
    float scale = 1;

    Color32 AtPixel(int x, int y) const { return image.GetPixel(x, image.Height() - 1 - y); }
    /// Canvas units, x right and y up from the screen centre.
    Color32 At(float ux, float uy) const {
        return AtPixel(static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale)),
                       static_cast<int>(std::lround(image.Height() / 2.0f - uy * scale)));
    }
    /// Canvas units down from the top edge.
    Color32 FromTop(float ux, float down) const {
        return AtPixel(static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale)),
                       static_cast<int>(std::lround(down * scale)));
    }
};

class DialogDemoScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// Runs the demo for 210 frames (it stands still once dialog and toast are
    /// fully in) and reads the last frame; false when the game could not open a window.
    bool Capture(int width, int height, Shot& shot, std::string& why) {
        const fs::path png = game_.Path("shot.png");
        const int code = game_.RunWindowed(
            "--level DialogDemo --fixed-step --frames 210 --width " + std::to_string(width) + " --height " +
            std::to_string(height) + " --screenshot " + png.string() + " --data-dir " + game_.Path("data").string());
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error << "\n" << game_.Output();
        shot.scale = std::min(width / 1920.0f, height / 1080.0f);
        return true;
    }

    GameProcess game_{"demo"};
    static inline bool display_ = false;
    static inline std::string why_;
};

/// The last panel-coloured pixel of the run from (x, y), stepping by (dx, dy): its x when stepping across, else its y.
int PanelEdge(const Shot& s, int x, int y, int dx, int dy) {
    while (x + dx >= 0 && x + dx < s.image.Width() && y + dy >= 0 && y + dy < s.image.Height() &&
           Near(s.AtPixel(x + dx, y + dy), kPanel, 10)) {
        x += dx;
        y += dy;
    }
    return dx ? x : y;
}

TEST_F(DialogDemoScreenshot, DialogTitleButtonsAndToastAtThreeWindowSizes) {
    struct Size {
        int width, height;
    };
    // 16:9 and a 19.5:9 phone are limited by their height, 4:3 by its width.
    for (const Size size : {Size{1280, 720}, Size{2340, 1080}, Size{800, 600}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Shot s;
        std::string why;
        if (!Capture(size.width, size.height, s, why)) GTEST_SKIP() << why;
        if (HasFailure()) return;
        ASSERT_EQ(s.image.Width(), size.width);
        ASSERT_EQ(s.image.Height(), size.height);

        // The panel (1100 x 640) sits in the middle: its edges, found from a
        // point in its empty left margin, lie where the layout puts them.
        const int mx = static_cast<int>(std::lround(size.width / 2.0f - 520 * s.scale));
        const int my = size.height / 2;
        ASSERT_TRUE(Near(s.AtPixel(mx, my), kPanel, 10)) << "panel margin " << Describe(s.AtPixel(mx, my));
        const float left = static_cast<float>(PanelEdge(s, mx, my, -1, 0));
        const int rx = static_cast<int>(std::lround(size.width / 2.0f + 520 * s.scale));
        const float right = static_cast<float>(PanelEdge(s, rx, my, 1, 0));
        const float top = static_cast<float>(PanelEdge(s, mx, my, 0, -1));
        const float bottom = static_cast<float>(PanelEdge(s, mx, my, 0, 1));
        const float slack = 2;
        EXPECT_NEAR((left + right) / 2, size.width / 2.0f, slack) << "centred across";
        EXPECT_NEAR((top + bottom) / 2, size.height / 2.0f, slack) << "centred down";
        EXPECT_NEAR(right - left + 1, 1100 * s.scale, slack);
        EXPECT_NEAR(bottom - top + 1, 640 * s.scale, slack);
        EXPECT_FALSE(Near(s.At(-600, 0), kPanel, 10)) << "outside the panel";

        // The title: yellow glyphs in the band under the panel's top edge, centred.
        int yellow = 0;
        double sumX = 0;
        for (float uy = 290; uy >= 190; uy -= 1 / s.scale)
            for (float ux = -450; ux <= 450; ux += 1 / s.scale)
                if (IsTitleYellow(s.At(ux, uy))) {
                    ++yellow;
                    sumX += ux;
                }
        const float bandPixels = 900 * 100 * s.scale * s.scale;
        EXPECT_GT(yellow, bandPixels * 0.02f) << "title pixels";
        if (yellow > 0) {
            EXPECT_NEAR(sumX / yellow, 0, 25) << "title centred";
        }

        // Both buttons show their colour beside their labels.
        EXPECT_TRUE(Near(s.At(-340, -215), kLeftButton, 12)) << Describe(s.At(-340, -215));
        EXPECT_TRUE(Near(s.At(340, -215), kRightButton, 12)) << Describe(s.At(340, -215));

        // The toast (1000 x 100) hangs 120 to 220 units under the top edge: dark with white text.
        EXPECT_TRUE(IsDark(s.FromTop(-470, 170))) << Describe(s.FromTop(-470, 170));
        EXPECT_TRUE(IsDark(s.FromTop(470, 170))) << Describe(s.FromTop(470, 170));
        EXPECT_FALSE(IsDark(s.FromTop(-530, 170))) << "beside the toast";
        int white = 0;
        for (float down = 130; down <= 210; down += 1 / s.scale)
            for (float ux = -300; ux <= 300; ux += 1 / s.scale) white += IsWhite(s.FromTop(ux, down));
        EXPECT_GT(white, 600 * 80 * s.scale * s.scale * 0.03f) << "toast text pixels";
    }
}

TEST(DialogDemo, HoldsOnceDialogAndToastAreInAndAButtonResumes) {
    app::GameSession session{test_support::TestSession{.scene = "DialogDemo"}};
    ASSERT_TRUE(session.Started()) << session.Error();
    engine::World& world = session.World();
    // Slow frames, as under a software renderer: each one the longest the clock allows.
    for (int i = 0; i < 12; ++i) world.Tick(1.0);
    Common::ToastMgr* toasts = Common::ToastMgr::instance;
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(toasts->bAniming) << "the toast is still up";
    EXPECT_EQ(toasts->m_LbMsg->text, "获得 500 金币！");
    EXPECT_FLOAT_EQ(toasts->m_BgTransform->transform().LocalScale().x, 1);
    EXPECT_EQ(Common::DialogMgr::instance->transform().ChildCount(), 1);

    ASSERT_TRUE(engine::UiAutomation::Click("Btn_Right"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(toasts->m_LbMsg->text, "比赛即将开始");
    for (int i = 0; i < 90; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    EXPECT_EQ(Common::DialogMgr::instance->transform().ChildCount(), 0) << "the dialog closed";
    EXPECT_FALSE(toasts->bAniming) << "the button's toast ran its 1.1 s";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the demo holds once only";
}

}  // namespace
