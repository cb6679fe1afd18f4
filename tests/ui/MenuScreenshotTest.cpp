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
bool IsGold(Color32 c) { return c.r > 225 && c.g > 165 && c.g < 225 && c.b < 110; }
bool IsNight(Color32 c) { return Near(c, 0x13, 0x1C, 0x2E, 8); }
bool IsPanel(Color32 c) { return Near(c, 34, 48, 74, 14); }
bool IsOrange(Color32 c) { return Near(c, 242, 154, 31, 20); }
bool IsRed(Color32 c) { return Near(c, 0xE0, 0x48, 0x48, 24); }
bool IsGreen(Color32 c) { return Near(c, 61, 186, 90, 20); }
bool IsBlue(Color32 c) { return Near(c, 74, 106, 154, 16); }
bool IsRow(Color32 c) { return Near(c, 46, 64, 100, 14); }
bool IsPath(Color32 c) { return Near(c, 232, 196, 106, 20); }
bool IsLock(Color32 c) { return Near(c, 200, 206, 216, 20); }
float Brightness(Color32 c) { return (c.r + c.g + c.b) / 3.0f; }

/// A screenshot in canvas units from the screen centre, y up (the 1920 x 1080 reference).
struct Shot {
    engine::Texture2D image;
    float scale = 1;

    Color32 At(float ux, float uy) const {
        const int x = static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale));
        const int y = static_cast<int>(std::lround(image.Height() / 2.0f - uy * scale));
        return image.GetPixel(x, image.Height() - 1 - y);
    }
    /// The mean brightness of the canvas box.
    float Mean(float x0, float y0, float x1, float y1) const {
        float sum = 0;
        int all = 0;
        for (float uy = y0; uy <= y1; uy += 1 / scale)
            for (float ux = x0; ux <= x1; ux += 1 / scale) {
                sum += Brightness(At(ux, uy));
                ++all;
            }
        return all ? sum / static_cast<float>(all) : 0;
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
    // The map's main row runs across the middle of its view (canvas y 105 from the screen centre); the map is
    // scrolled to its start, so level 1 stands at x -460 and level 2 at -200, joined by an open path piece.
    EXPECT_GT(s.Share(-370, 102, -290, 108, IsPath), 0.6f) << "path piece on the main row";
    EXPECT_FALSE(IsNight(s.At(-460, 105))) << "level 1's button";
    // The selected bonus level B1 branches above the row beside level 3, lit by its gold ring.
    EXPECT_GT(s.Share(-6, 250, 2, 320, IsGold), 0.6f) << "the bonus level's selection ring";
    // The start button below the map.
    EXPECT_GT(s.Share(0, -290, 250, -220, IsOrange), 0.7f) << "start button";
}

TEST_F(MenuScreenshot, CupMap) {
    test_support::MenuSave save;
    save.columnsUnlocked = 12;
    Shot s;
    std::string why;
    if (!Capture("cups", save, "1:click=Side_Cups", 150, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    // The cup map's row (canvas y -15): the open first cup at x -420, selected and ringed in gold, a
    // double-size path piece after it, and the second cup locked behind a padlock.
    EXPECT_GT(s.Share(-531, -60, -524, 30, IsGold), 0.6f) << "the first cup's ring";
    EXPECT_GT(s.Share(-300, -20, -240, -10, IsPath), 0.6f) << "double-size path piece";
    EXPECT_GT(s.Share(-140, -40, -100, -25, IsLock), 0.6f) << "the second cup's padlock";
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
    Shot page, exchange, gem;
    Shot* shots[] = {&page, &exchange, &gem};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string why;
        if (!Capture(cases[i].name, save, cases[i].input, 180, *shots[i], why)) GTEST_SKIP() << why;
    }
    if (HasFailure()) return;
    // The menu's store page: the free coins offer, green, in the first group.
    EXPECT_GT(page.Share(-400, 20, -40, 110, IsGreen), 0.8f) << "free coins offer";
    // The panel over the garage, at its exchange tab: the first and the last item's orange buttons, and the
    // close button that only the panel over the garage or a level shows.
    EXPECT_GT(exchange.Share(-470, -390, -250, -330, IsOrange), 0.7f) << "first exchange item";
    EXPECT_GT(exchange.Share(505, -390, 725, -330, IsOrange), 0.7f) << "last exchange item";
    EXPECT_GT(exchange.Share(834, 294, 914, 374, IsRed), 0.8f) << "close button";
    // The panel over the menu, at its gem section: the free gems offer, blue, in the middle of its view; the
    // side bar stays in sight, for there is no background and no close button.
    EXPECT_GT(gem.Share(-100, -400, 350, -310, IsBlue), 0.8f) << "free gems offer";
    EXPECT_GT(gem.Share(-900, 280, -720, 360, IsRow), 0.5f) << "the side bar";
    EXPECT_LT(gem.Share(834, 294, 914, 374, IsRed), 0.05f) << "no close button in the menu";
}

TEST_F(MenuScreenshot, ChangeNamePanelRefusesABannedName) {
    Shot s;
    std::string why;
    if (!Capture("name", test_support::MenuSave{}, "1:click=BtnPlayerName;1.5:type=NameInput:Ass", 150, s, why))
        GTEST_SKIP() << why;
    if (HasFailure()) return;
    // The panel in the middle with its set button; the refusal in red under the field.
    EXPECT_TRUE(IsPanel(s.At(-450, 200))) << "panel";
    EXPECT_GT(s.Share(40, -230, 300, -150, IsOrange), 0.8f) << "set button";
    EXPECT_GT(s.Share(-250, -60, 250, -20, IsRed), 0.03f) << "the refusal";
}

TEST_F(MenuScreenshot, CupSpotlightOnTheSideBar) {
    test_support::MenuSave save;
    save.columnsUnlocked = 10;
    save.unlockSpotlightsShown = false;
    Shot s;
    std::string why;
    if (!Capture("spotlight", save, "", 160, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    // Everything is dimmed but the side bar's cup button, which the spotlight leaves lit.
    const float cups = s.Mean(-930, -20, -730, 80);
    const float levels = s.Mean(-930, 270, -730, 370);
    EXPECT_GT(cups, levels + 25) << "cups " << cups << ", levels " << levels;
}

}  // namespace
