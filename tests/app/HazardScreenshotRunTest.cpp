// Pictures of the hazards and breakables in their campaign levels, drawn
// under a private X server and kept in the test output folder (hazards/*.png)
// for people to look at: a fence the car smashes, a charge going off beside
// the road, the spiked roller and the barrels in a pit the car jumps.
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

class HazardScreenshotRunTest : public ::testing::Test {
protected:
    struct Shot {
        engine::Texture2D image;
        nlohmann::json report;
    };
    /// Plays `level` with `input` for `frames` fixed-step frames and keeps the picture as `name`.png.
    bool Take(const std::string& name, int level, const std::string& input, int frames, Shot& shot) {
        std::string why;
        if (!GameProcess::EnsureDisplay(why)) {
            skip = why;
            return false;
        }
        const fs::path dir = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "hazards";
        fs::create_directories(dir);
        const fs::path png = dir / (name + ".png"), report = game.Path(name + ".json");
        const int code = game.RunWindowed("--level " + std::to_string(level) + " --input \"" + input +
                                          "\" --fixed-step --frames " + std::to_string(frames) +
                                          " --width 960 --height 540 --data-dir " + game.Path(name).string() +
                                          " --screenshot " + png.string() + " --report " + report.string());
        if (game.FoundNoWindow(code, why)) {
            skip = why;
            return false;
        }
        EXPECT_EQ(code, 0) << game.Err();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error;
        shot.report = GameProcess::ReadJson(report);
        return code == 0 && shot.image.Width() == 960 && shot.report.is_object();
    }
    static double Share(const engine::Texture2D& image, const std::function<bool(Color32)>& pass) {
        int passed = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) passed += pass(image.GetPixel(x, y)) ? 1 : 0;
        return static_cast<double>(passed) / (image.Width() * image.Height());
    }
    GameProcess game{"hazardshots"};
    std::string skip;
};

TEST_F(HazardScreenshotRunTest, TheCarSmashesAFenceAndAChargeGoesOffBesideTheRoad) {
    Shot fence, blast;
    if (!Take("fence-debris", 4, "0:gas", 566, fence)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_GT(fence.report["car"]["position"][0].get<double>(), 262.0) << "through the fence";
    // The planks flying past the camera, in the wood's brown.
    const double wood =
        Share(fence.image, [](Color32 c) { return c.r > 110 && c.r < 200 && c.g > 70 && c.g < 140 && c.b < 90; });
    EXPECT_GT(wood, 0.01);
    ASSERT_TRUE(Take("charge-going-off", 4, "0:gas", 1004, blast));
    EXPECT_GT(blast.report["car"]["position"][0].get<double>(), 738.0) << "past the charge's trigger";
    EXPECT_EQ(blast.report["levelState"]["failReason"], nullptr) << "a show, it hurts no one";
    const double fire = Share(blast.image, [](Color32 c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80; });
    EXPECT_GT(fire, 0.0001) << "the flames (the smoke hides more of them in some runs)";
}

TEST_F(HazardScreenshotRunTest, TheGoodRunJumpsTheSpikedRollerAndTheBarrelsInThePit) {
    Shot pit;
    if (!Take("roller-and-barrels", 9, "0:gas", 700, pit)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(pit.report["levelState"]["failReason"], nullptr);
    EXPECT_GT(pit.report["car"]["position"][1].get<double>(), 1.0) << "over the pit";
    const double barrels = Share(pit.image, [](Color32 c) { return c.r > 150 && c.g < 60 && c.b < 60; });
    EXPECT_GT(barrels, 0.0002) << "the barrels' red";
}

}  // namespace
