// The windowed game under a private X server: a level's picture shows sky,
// ground, and the player's car with its wheels where the camera sees it.
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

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

// Lighting scales a surface's colour; its proportions stay.
bool SameHue(Color32 c, Rgb albedo, double tolerance = 0.07) {
    const double sum = c.r + c.g + c.b;
    const double ref = albedo.r + albedo.g + albedo.b;
    if (sum < 60 || ref <= 0) return false;
    return std::fabs(c.r / sum - albedo.r / ref) < tolerance && std::fabs(c.g / sum - albedo.g / ref) < tolerance &&
           std::fabs(c.b / sum - albedo.b / ref) < tolerance;
}

// The body colour the car model's template gives it.
std::string BodyColourOfModel(int model) {
    for (const auto& entry : fs::directory_iterator(fs::path(SIDESTUNT_RESOURCE_DIR) / "templates" / "cars")) {
        const nlohmann::json t = GameProcess::ReadJson(entry.path());
        if (!t.is_object()) continue;
        std::string colour;
        bool isModel = false;
        for (const auto& o : t["objects"])
            for (const auto& c : o["components"]) {
                if (!c.contains("fields")) continue;
                if (c["type"] == "CarController") isModel = c["fields"].value("CarType", -1) == model;
                if (c["type"] == "CarBodyModel") colour = c["fields"].value("bodyColor", "");
            }
        if (isModel) return colour;
    }
    return "";
}

class ScreenshotRunTest : public ::testing::Test {
protected:
    // Share of the pixels in a region (0..1 of the width and height, from the bottom left) that pass.
    static double Share(const engine::Texture2D& image, double x0, double y0, double x1, double y1,
                        const std::function<bool(Color32)>& pass) {
        int total = 0, passed = 0;
        for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
            for (int x = static_cast<int>(x0 * image.Width()); x < static_cast<int>(x1 * image.Width()); ++x) {
                if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
                ++total;
                if (pass(image.GetPixel(x, y))) ++passed;
            }
        return total ? static_cast<double>(passed) / total : 0.0;
    }
    GameProcess game{"shot"};
};

TEST_F(ScreenshotRunTest, LevelZeroShowsSkyGroundAndTheCarWithItsWheels) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    const fs::path shot = game.Path("s.png"), report = game.Path("r.json");
    // Fixed steps: 300 frames are 5 s of game time however slowly this machine draws them.
    const int code = game.RunWindowed(
        "--level 0 --input 0:gas --fixed-step --frames 300 --width 1280 --height 720 --data-dir " +
        game.Path("data").string() + " --screenshot " + shot.string() + " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Err();

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    ASSERT_EQ(image.Width(), 1280);
    ASSERT_EQ(image.Height(), 720);
    const nlohmann::json r = GameProcess::ReadJson(report);
    ASSERT_TRUE(r.contains("car") && r["car"].contains("viewport")) << r.dump();
    const double cx = r["car"]["viewport"][0], cy = r["car"]["viewport"][1];
    ASSERT_GT(cx, 0.1);
    ASSERT_LT(cx, 0.9);
    ASSERT_GT(cy, 0.1);
    ASSERT_LT(cy, 0.9);

    // Sky: blue above, left of the top bar.
    const double sky = Share(image, 0.1, 0.85, 0.3, 0.95, [](Color32 c) { return c.b > c.r + 25 && c.b > 120; });
    EXPECT_GT(sky, 0.9) << "sky share";

    // Ground: level 0's sand and earth fill much of the lower part.
    const Rgb sand =
        FromHex(GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "materials/Sand.json")["fields"]["color"]);
    const Rgb earth =
        FromHex(GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "materials/Ground.json")["fields"]["color"]);
    const double ground =
        Share(image, 0.0, 0.0, 1.0, 0.35, [&](Color32 c) { return SameHue(c, sand) || SameHue(c, earth); });
    EXPECT_GT(ground, 0.15) << "ground share";

    // The car: its model's body colour around where the camera shows it,
    // and dark tyres in its lower half.
    const std::string bodyHex = BodyColourOfModel(r["car"]["model"]);
    ASSERT_FALSE(bodyHex.empty()) << "no body colour for model " << r["car"]["model"];
    const Rgb body = FromHex(bodyHex);
    const double bodyShare =
        Share(image, cx - 0.05, cy - 0.04, cx + 0.05, cy + 0.06, [&](Color32 c) { return SameHue(c, body, 0.05); });
    EXPECT_GT(bodyShare, 0.05) << "body colour " << bodyHex;
    const double tyres =
        Share(image, cx - 0.06, cy - 0.07, cx + 0.06, cy, [](Color32 c) { return c.r < 45 && c.g < 45 && c.b < 45; });
    EXPECT_GT(tyres, 0.015) << "tyre share";
    // Nowhere near the car is the sky's blue the only colour: the car is drawn over it.
    const double blank =
        Share(image, cx - 0.05, cy - 0.05, cx + 0.05, cy + 0.05, [](Color32 c) { return c.b > c.r + 25 && c.b > 120; });
    EXPECT_LT(blank, 0.5);
}

TEST_F(ScreenshotRunTest, CampaignLevelsDrawInAtMostAHundredCalls) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    // The busiest levels, one with an opponent: statics of one material share a batch.
    for (const char* level : {"4", "8", "21"}) {
        SCOPED_TRACE(level);
        const fs::path report = game.Path(std::string(level) + ".json");
        const int code = game.RunWindowed(std::string("--level ") + level +
                                          " --input 0:gas --fixed-step --frames 240 --width 320 --height 180" +
                                          " --data-dir " + game.Path(level).string() + " --report " + report.string() +
                                          // a screenshot needs the window, so without GL the run ends in status 2
                                          " --screenshot " + game.Path(std::string(level) + ".png").string());
        if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
        ASSERT_EQ(code, 0) << game.Err();
        const nlohmann::json r = GameProcess::ReadJson(report);
        ASSERT_TRUE(r.contains("drawCalls")) << r.dump();
        EXPECT_FALSE(r["level"].is_null()) << r.dump();
        EXPECT_GT(r["drawCalls"].get<int>(), 10);  // the level and its car were drawn
        EXPECT_LE(r["drawCalls"].get<int>(), 100);
    }
}

}  // namespace
