// The windowed game under a private X server: a new player's first level has no
// scene, and the picture shows the dialog that says so over the main menu.
#include <filesystem>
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

// Share of the pixels in a region (0..1 of the width and height, from the bottom left) that pass.
template <class Pass>
double Share(const engine::Texture2D& image, double x0, double y0, double x1, double y1, Pass pass) {
    int total = 0, passed = 0;
    for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
        for (int x = static_cast<int>(x0 * image.Width()); x < static_cast<int>(x1 * image.Width()); ++x) {
            ++total;
            if (pass(image.GetPixel(x, y))) ++passed;
        }
    return total ? static_cast<double>(passed) / total : 0.0;
}

TEST(LevelLoadFailureScreenshotTest, TheDialogStandsOverTheMenu) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    GameProcess game{"level-fails-shot"};
    const fs::path resources = game.Path("resources");
    fs::copy(SIDESTUNT_RESOURCE_DIR, resources, fs::copy_options::recursive);
    fs::remove(resources / "scenes" / "0.json");
    const fs::path shot = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "level_load_failed.png";
    const fs::path report = game.Path("r.json");
    const int code = game.RunWindowed("--fixed-step --frames 90 --width 1280 --height 720 --resources " +
                                      resources.string() + " --data-dir " + game.Path("data").string() +
                                      " --screenshot " + shot.string() + " --report " + report.string());
    if (game.FoundNoWindow(code, why)) GTEST_SKIP() << why;
    ASSERT_EQ(code, 0) << game.Output();
    const auto j = GameProcess::ReadJson(report);
    ASSERT_EQ(j["dialogs"], nlohmann::json::array({"BasicDialog"}));
    EXPECT_EQ(j["menu"]["open"], true);

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
    // The gold title above the middle, the message's white text in the middle, both on the panel.
    const auto gold = [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 110; };
    const auto white = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(Share(image, 0.40, 0.66, 0.60, 0.76, gold), 0.05) << shot;
    EXPECT_GT(Share(image, 0.36, 0.46, 0.64, 0.57, white), 0.04) << shot;
    EXPECT_LT(Share(image, 0.36, 0.46, 0.64, 0.57, white), 0.5) << "text, not a blank panel: " << shot;
}

}  // namespace
