// The windowed game under a private X server: a later run of level 0 shows
// the kept drive's ghost beside the player's car, drawn see-through.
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

// A colour on the 0 to 255 scale, held as doubles so that its proportions divide without rounding.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Skips the leading mark and reads three pairs of hex digits: "#FF8000" gives 255, 128 and 0.
// Characters after the third pair are ignored.
Rgb FromHex(const std::string& hex) {
    const auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16); };
    return {static_cast<double>(byte(0)), static_cast<double>(byte(1)), static_cast<double>(byte(2))};
}

// Lighting scales a surface's colour; its proportions stay.
bool SameHue(Color32 c, Rgb albedo, double tolerance) {
    // Compares each channel's part of the sum. A paint of (200, 100, 100) has parts 0.5, 0.25 and
    // 0.25, and a shaded pixel of (100, 50, 50) has the same, so it passes. Pixels with a sum
    // under 60 are refused, because rounding distorts the proportions of very dark colours, and a
    // black reference is refused because it would divide by zero.
    const double sum = c.r + c.g + c.b;
    const double ref = albedo.r + albedo.g + albedo.b;
    if (sum < 60 || ref <= 0) return false;
    return std::fabs(c.r / sum - albedo.r / ref) < tolerance && std::fabs(c.g / sum - albedo.g / ref) < tolerance &&
           std::fabs(c.b / sum - albedo.b / ref) < tolerance;
}

// The body colour the car model's template gives it.
std::string BodyColourOfModel(int model) {
    // Looks through the car templates until one has the wanted model. The model and the colour sit
    // in different components that may come in either order, so both are gathered from the whole
    // file before the decision. An empty answer means that no template matched or that the match
    // names no colour.
    for (const auto& entry : fs::directory_iterator(fs::path(SIDESTUNT_RESOURCE_DIR) / "templates" / "cars")) {
        const nlohmann::json t = GameProcess::ReadJson(entry.path());
        if (!t.is_object()) continue;
        std::string colour;
        bool isModel = false;
        for (const auto& o : t["objects"])
            for (const auto& c : o["components"]) {
                // Reading a missing key from a const json object is undefined, so components
                // without fields are passed over first.
                if (!c.contains("fields")) continue;
                if (c["type"] == "CarController") isModel = c["fields"].value("CarType", -1) == model;
                if (c["type"] == "CarBodyModel") colour = c["fields"].value("bodyColor", "");
            }
        if (isModel) return colour;
    }
    return "";
}

// Share of the pixels around a point (0..1 from the bottom left) that pass.
double Share(const engine::Texture2D& image, double cx, double cy, const std::function<bool(Color32)>& pass) {
    // The window reaches 5% of the width to either side, 2% of the height below the point and 7%
    // above it. At 1280 by 720 that is about 128 by 65 pixels. Pixels outside the picture are left
    // out of the total too, and a window wholly outside gives 0 instead of a division by zero.
    int total = 0, passed = 0;
    for (int y = static_cast<int>((cy - 0.02) * image.Height()); y < static_cast<int>((cy + 0.07) * image.Height());
         ++y)
        for (int x = static_cast<int>((cx - 0.05) * image.Width()); x < static_cast<int>((cx + 0.05) * image.Width());
             ++x) {
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            ++total;
            if (pass(image.GetPixel(x, y))) ++passed;
        }
    return total ? static_cast<double>(passed) / total : 0.0;
}

TEST(GhostScreenshotRunTest, TheGhostOfTheBestRunDrivesBesideThePlayerSeeThrough) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"ghostshot"};
    const std::string data = " --data-dir " + game.Path("data").string();
    // This winning run has to come first: it leaves the drive in the data folder from which the
    // windowed run takes its ghost.
    ASSERT_EQ(game.Run("--headless --level 0 --frames 1800 --input 0:gas" + data), 0) << game.Err();

    // A short pause on the pedal lets the ghost pull a car's length or two ahead.
    const fs::path shot = game.Path("ghost.png"), report = game.Path("r.json");
    const int code = game.RunWindowed(
        "--level 0 --input \"0:gas;0.4:none;0.9:gas\" --fixed-step --frames 150"
        " --width 1280 --height 720" +
        data + " --screenshot " + shot.string() + " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Err();
    // The copy is for looking at afterwards. With an error code passed in, a failed copy neither
    // throws nor fails the test.
    std::error_code ec;
    fs::copy_file(shot, fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "GhostBesideThePlayer.png",
                  fs::copy_options::overwrite_existing, ec);

    const nlohmann::json r = GameProcess::ReadJson(report);
    ASSERT_TRUE(r["ghost"]["shown"]) << r.dump();
    ASSERT_TRUE(r["ghost"].contains("viewport") && r["car"].contains("viewport")) << r.dump();
    const double gx = r["ghost"]["viewport"][0], gy = r["ghost"]["viewport"][1];
    const double cx = r["car"]["viewport"][0], cy = r["car"]["viewport"][1];
    // The sampled windows reach 0.05 to each side, so centres more than 0.1 apart keep the two
    // cars' windows from overlapping.
    EXPECT_GT(gx, cx + 0.1) << "the ghost is ahead, beside the player in the picture";
    // Keeps the ghost's window, which ends at 0.90 at most, inside the right edge of the picture.
    ASSERT_LT(gx, 0.85);

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    // The sand material's colour serves as the reference for the road.
    const Rgb sand =
        FromHex(GameProcess::ReadJson(fs::path(SIDESTUNT_RESOURCE_DIR) / "materials/Sand.json")["fields"]["color"]);
    const std::string bodyHex = BodyColourOfModel(r["car"]["model"]);
    ASSERT_FALSE(bodyHex.empty());
    const Rgb body = FromHex(bodyHex);
    // The paint is matched twice as loosely as the road, 0.06 against 0.03.
    const auto isBody = [&](Color32 c) { return SameHue(c, body, 0.06); };
    const auto isRoad = [&](Color32 c) { return SameHue(c, sand, 0.03); };
    const double playerBody = Share(image, cx, cy, isBody), ghostBody = Share(image, gx, gy, isBody);
    const double ghostRoad = Share(image, gx, gy, isRoad);
    // Something is drawn where the ghost is, but not the car's solid paint: the road shows through it.
    EXPECT_GT(playerBody, 0.15) << "the player's car in its paint";
    // Measured against the player's car in the same picture: if paint fills 0.5 of the player's
    // window, it must fill less than 0.15 of the ghost's.
    EXPECT_LT(ghostBody, playerBody * 0.3) << "the ghost is not drawn solid";
    EXPECT_LT(ghostRoad, 0.8) << "the ghost covers part of the road";
    // Counts pixels that have left the road's hue yet are still bright and more red than blue, as
    // a blend of road and paint would be. The brightness limit keeps dark parts and shadows from
    // counting as ghost.
    const double tinted =
        Share(image, gx, gy, [&](Color32 c) { return !isRoad(c) && c.r > c.b && c.r + c.g + c.b > 200; });
    EXPECT_GT(tinted, 0.1) << "the road seen through the ghost's paint";
}

}  // namespace
