// The endless level in the window: opened directly, its picture shows the
// planks of the road, the supports under it, the flame rings of a forced drop,
// the desert backdrop and the desert's fog; reached as a player reaches it, from
// the main menu's endless button through the garage's play button, the road.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb FromHex(const std::string& hex) {
    const auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16); };
    return {static_cast<double>(byte(0)), static_cast<double>(byte(1)), static_cast<double>(byte(2))};
}

Rgb MaterialColour(const std::string& name) {
    return FromHex(GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "materials" / "endless" /
                                         (name + ".json"))["fields"]["color"]);
}

// Lighting scales a surface's colour; its proportions stay.
bool SameHue(Color32 c, Rgb albedo, double tolerance = 0.035) {
    const double sum = c.r + c.g + c.b;
    const double ref = albedo.r + albedo.g + albedo.b;
    if (sum < 40 || ref <= 0) return false;
    return std::fabs(c.r / sum - albedo.r / ref) < tolerance && std::fabs(c.g / sum - albedo.g / ref) < tolerance &&
           std::fabs(c.b / sum - albedo.b / ref) < tolerance;
}

bool Near(Color32 c, Rgb colour, double tolerance) {
    return std::fabs(c.r - colour.r) < tolerance && std::fabs(c.g - colour.g) < tolerance &&
           std::fabs(c.b - colour.b) < tolerance;
}

double Share(const engine::Texture2D& image, double y0, double y1, const std::function<bool(Color32)>& pass) {
    int total = 0, passed = 0;
    for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            ++total;
            if (pass(image.GetPixel(x, y))) ++passed;
        }
    return total ? static_cast<double>(passed) / total : 0.0;
}

/// The road's picture: planks, the supports under them, the flame rings of a
/// drop, the desert backdrop and the desert's fog, not the menu's blue haze.
void ExpectTheRoadsPicture(const engine::Texture2D& image) {
    const Rgb wood = MaterialColour("Wood"), support = MaterialColour("Support"), fire = MaterialColour("Fire");
    const Rgb dune = MaterialColour("Dune"), duneDark = MaterialColour("DuneDark");
    const double planks = Share(image, 0, 1, [&](Color32 c) { return SameHue(c, wood); });
    EXPECT_GT(planks, 0.02) << "planks";
    const double supports = Share(image, 0, 1, [&](Color32 c) { return SameHue(c, support, 0.02); });
    EXPECT_GT(supports, 0.005) << "supports";
    // The rings burn in their own unlit colour; at this moment three of them lie far ahead.
    const double rings = Share(image, 0, 1, [&](Color32 c) { return Near(c, fire, 30); });
    EXPECT_GT(rings, 0.0001) << "rings";
    const double backdrop = Share(image, 0, 1, [&](Color32 c) { return SameHue(c, dune) || SameHue(c, duneDark); });
    EXPECT_GT(backdrop, 0.05) << "desert backdrop";
    // The desert's fog, not the menu's blue haze, covers what lies far away.
    const nlohmann::json scene =
        GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "scenes" / "EndlessLevel.json");
    std::string fogHex;
    for (const auto& o : scene["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "SceneRenderSettings") fogHex = c["fields"]["settings"]["fogColor"];
    ASSERT_FALSE(fogHex.empty());
    const double fog = Share(image, 0, 1, [&](Color32 c) { return Near(c, FromHex(fogHex), 16); });
    EXPECT_GT(fog, 0.05) << "fog " << fogHex;
}

TEST(EndlessScreenshotTest, TheEndlessRoadShowsPlanksSupportsRingsBackdropAndFog) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"endless-shot"};
    const std::string data = game.Path("data").string();
    const fs::path shot = game.Path("endless.png"), report = game.Path("r.json");
    // The road opened directly (the menu's endless entry opens at level column
    // 25), gas from the start; fixed steps make frame 280 the same moment however
    // slowly it is drawn: the car leaps a crest with the rings of the drop beyond it.
    const int code = game.RunWindowed(
        "--level EndlessLevel --input \"0:gas\" --fixed-step --frames 280 --width 1280 --height 720 "
        "--seed 7 --data-dir " +
        data + " --screenshot " + shot.string() + " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Err();
    EXPECT_EQ(game.Err().find("no button"), std::string::npos) << game.Err();
    const nlohmann::json r = GameProcess::ReadJson(report);
    EXPECT_EQ(r["level"], "EndlessLevel");
    ASSERT_TRUE(r.contains("endless")) << r.dump();

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    ASSERT_EQ(image.Width(), 1280);
    ExpectTheRoadsPicture(image);
}

TEST(EndlessScreenshotTest, TheRoadIsReachedByClicksFromTheMainMenu) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"endless-clicks"};
    // A returning player whose map has reached the endless column.
    test_support::MenuSave save;
    save.columnsUnlocked = 25;
    save.WriteTo(game.Path("data"));
    const fs::path shot = game.Path("endless-by-clicks.png"), report = game.Path("r.json");
    // The same seed's road: about 190 frames of menus, then the car at the crest of the direct run's picture.
    const int code = game.RunWindowed(
        "--input \"0:gas;1:click=Side_Endless;2:click=BtnEndlessStart;3:click=BtnPlay\" --fixed-step --frames 470 "
        "--width 1280 --height 720 --seed 7 --data-dir " +
        game.Path("data").string() + " --screenshot " + shot.string() + " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Err();
    EXPECT_EQ(game.Err().find("no button"), std::string::npos) << game.Err();
    const nlohmann::json r = GameProcess::ReadJson(report);
    EXPECT_EQ(r["level"], "EndlessLevel") << r.dump();
    ASSERT_TRUE(r.contains("endless")) << r.dump();
    EXPECT_GT(r["car"]["position"][0].get<double>(), 20.0) << "the car drives down the road";

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    ExpectTheRoadsPicture(image);
    if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
        std::error_code ec;
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing, ec);
    }
}

// The menu's endless page: open at the endless column with its orange start
// button, locked before it with no button at all.
TEST(EndlessScreenshotTest, TheMenusEndlessPageOpensAtTheEndlessColumn) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"endless-page"};
    const Rgb orange = FromHex("#F29A1F");
    struct Page {
        const char* name;
        int columns;
        bool open;
    };
    for (const Page& page : {Page{"endless-page.png", 25, true}, Page{"endless-page-locked.png", 3, false}}) {
        SCOPED_TRACE(page.name);
        test_support::MenuSave save;
        save.columnsUnlocked = page.columns;
        const fs::path data = game.Path(std::string("data-") + page.name);
        save.WriteTo(data);
        const fs::path shot = game.Path(page.name), report = game.Path(std::string(page.name) + ".json");
        const int code = game.RunWindowed(
            "--input \"1:click=Side_Endless\" --fixed-step --frames 150 --width 1280 "
            "--height 720 --data-dir " +
            data.string() + " --screenshot " + shot.string() + " --report " + report.string());
        if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
        ASSERT_EQ(code, 0) << game.Err();
        EXPECT_EQ(GameProcess::ReadJson(report)["menu"]["section"], "ENDLESS");
        engine::Texture2D image;
        std::string error;
        ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
        const double button = Share(image, 0, 1, [&](Color32 c) { return Near(c, orange, 24); });
        if (page.open) {
            EXPECT_GT(button, 0.01) << "the start button";
        } else {
            EXPECT_LT(button, 0.002) << "no start button before the endless column";
        }
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing, ec);
        }
    }
}

// The run's screens in the window, seed 1 with the gas held: the mission HUD with its
// trick icons and the revive offer over the first death (about 25 s), then, after
// the advert revive and a second death given up, the results panel.
TEST(EndlessScreenshotTest, TheReviveOfferOverTheHudAndTheResultsOfARun) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"endless-screens"};
    struct Shot {
        const char* name;
        const char* input;
        int frames;
    };
    for (const Shot& shot : {Shot{"endless-revive.png", "0:gas", 1560},
                             Shot{"endless-results.png", "0:gas;26:click=Btn_FreeRevive;48:click=Btn_GiveUp", 3120}}) {
        SCOPED_TRACE(shot.name);
        const fs::path picture = game.Path(shot.name), report = game.Path(std::string(shot.name) + ".json");
        const int code =
            game.RunWindowed(std::string("--level EndlessLevel --input \"") + shot.input + "\" --fixed-step --frames " +
                             std::to_string(shot.frames) + " --width 1280 --height 720 --seed 1 --data-dir " +
                             game.Path(std::string("data-") + shot.name).string() + " --screenshot " +
                             picture.string() + " --report " + report.string());
        if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
        ASSERT_EQ(code, 0) << game.Err();
        EXPECT_EQ(game.Err().find("no button"), std::string::npos) << game.Err();
        const nlohmann::json r = GameProcess::ReadJson(report);
        if (shot.frames == 1560) {
            EXPECT_NE(r["dialogs"].dump().find("ReviveDialog2"), std::string::npos) << r["dialogs"].dump();
        } else {
            ASSERT_EQ(r["results"].size(), 1u) << r.dump();
            EXPECT_EQ(r["results"][0]["result"], "Victory");
        }
        engine::Texture2D image;
        std::string error;
        ASSERT_TRUE(engine::PngFile::Read(picture.string(), image, error)) << error;
        EXPECT_EQ(image.Width(), 1280);
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(picture, fs::path(keep) / picture.filename(), fs::copy_options::overwrite_existing, ec);
        }
    }
}

}  // namespace
