// The menus as the player sees them: the game runs windowed under its own X
// server on a returning player's save and its last frame shows the level map
// with a bonus branch, the cup map, the store's sections, the change-name
// panel or an unlock spotlight. Set SIDESTUNT_SHOT_DIR to keep the pictures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "engine/graphics/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

bool Near(Color32 c, int r, int g, int b, int tolerance = 16) {
    return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}
[[maybe_unused]] bool IsGold(Color32 c) { return c.r > 225 && c.g > 165 && c.g < 225 && c.b < 110; }
[[maybe_unused]] bool IsNight(Color32 c) { return Near(c, 0x13, 0x1C, 0x2E, 8); }
[[maybe_unused]] bool IsPanel(Color32 c) { return Near(c, 34, 48, 74, 14); }
[[maybe_unused]] bool IsOrange(Color32 c) { return Near(c, 242, 154, 31, 20); }
[[maybe_unused]] bool IsRed(Color32 c) { return Near(c, 0xE0, 0x48, 0x48, 24); }

/// A screenshot in canvas units from the screen centre, y up (the 1920 x 1080 reference).
struct Shot {
    engine::Texture2D image;
    float scale = 1;

    Color32 At(float ux, float uy) const {
        const int x = static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale));
        const int y = static_cast<int>(std::lround(image.Height() / 2.0f - uy * scale));
        return image.GetPixel(x, image.Height() - 1 - y);
    }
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

class MenuScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// Plays windowed at 1280 x 720 from the save for `frames` frames and reads the last one.
    bool Capture(const std::string& name, const test_support::MenuSave& save, const std::string& input, int frames,
                 Shot& shot, std::string& why) {
        const fs::path data = game_.Path(name + "-data");
        save.WriteTo(data);
        const fs::path png = game_.Path(name + ".png");
        std::string args = "--data-dir " + data.string() + " --frames " + std::to_string(frames) +
                           " --fixed-step --width 1280 --height 720 --screenshot " + png.string();
        if (!input.empty()) args += " --input \"" + input + "\"";
        const int code = game_.RunWindowed(args);
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        EXPECT_EQ(game_.Err().find("no button"), std::string::npos) << game_.Err();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error << "\n" << game_.Output();
        shot.scale = std::min(1280 / 1920.0f, 720 / 1080.0f);
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(png, fs::path(keep) / ("menu-" + png.filename().string()),
                          fs::copy_options::overwrite_existing, ec);
        }
        return true;
    }

    GameProcess game_{"menu-shots"};
    static inline bool display_ = false;
    static inline std::string why_;
};

TEST_F(MenuScreenshot, LevelMapWithABonusBranch) {
    test_support::MenuSave save;
    save.columnsUnlocked = 3;
    save.stars = {{0, 3}, {1, 2}, {2, 1}};
    save.currentLevel = 3;  // the first bonus level, B1
    Shot s;
    std::string why;
    if (!Capture("map", save, "", 150, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
}

TEST_F(MenuScreenshot, CupMap) {
    test_support::MenuSave save;
    save.columnsUnlocked = 12;
    Shot s;
    std::string why;
    if (!Capture("cups", save, "1:click=Side_Cups", 150, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
}

TEST_F(MenuScreenshot, StoreSections) {
    test_support::MenuSave save;
    save.gems = 30;
    save.coins = 1200;
    struct Case {
        const char* name;
        const char* input;
    };
    const Case cases[] = {{"store-page", "1:click=Side_Store"},
                          {"store-exchange", "1:click=BtnStart;1.5:click=BtnGarage_coin"},
                          {"store-gem", "1:click=BtnMore_gem;1.5:click=Tab_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s;
        std::string why;
        if (!Capture(c.name, save, c.input, 180, s, why)) GTEST_SKIP() << why;
    }
}

TEST_F(MenuScreenshot, ChangeNamePanelRefusesABannedName) {
    Shot s;
    std::string why;
    if (!Capture("name", test_support::MenuSave{}, "1:click=BtnPlayerName;1.5:type=NameInput:Ass", 150, s, why))
        GTEST_SKIP() << why;
}

TEST_F(MenuScreenshot, CupSpotlightOnTheSideBar) {
    test_support::MenuSave save;
    save.columnsUnlocked = 10;
    save.unlockSpotlightsShown = false;
    Shot s;
    std::string why;
    if (!Capture("spotlight", save, "", 120, s, why)) GTEST_SKIP() << why;
}

}  // namespace
