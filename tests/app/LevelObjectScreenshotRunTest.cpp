// Pictures of the level objects in their campaign levels, drawn under a
// private X server and kept in the test output folder (level-objects/*.png)
// for people to look at: a coin rising after its pickup, a hidden key ahead
// of the car, a car dropping into the water of a pit, the car in the wind.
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

class LevelObjectScreenshotRunTest : public ::testing::Test {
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
        const fs::path dir = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / "level-objects";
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
    GameProcess game{"objectshots"};
    std::string skip;
};

TEST_F(LevelObjectScreenshotRunTest, ACoinRisesAfterThePickupAndAKeyWaitsAhead) {
    Shot coin, key;
    if (!Take("coin-rising", 0, "0:gas", 215, coin)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_GE(coin.report["levelState"]["coins"].get<int>(), 1);
    ASSERT_TRUE(Take("key-ahead", 1, "0:gas", 200, key));
    EXPECT_EQ(key.report["levelState"]["keys"], 0) << "not reached yet";
    // The key is drawn unlit in its own pale blue.
    const double keyShare =
        Share(key.image, [](Color32 c) { return c.r > 150 && c.g > 225 && c.b > 235 && c.r < 200; });
    EXPECT_GT(keyShare, 0.0002);
}

TEST_F(LevelObjectScreenshotRunTest, TheCarDropsIntoTheWaterOfAPitAndTheWindBlowsOverAStraight) {
    Shot water, wind;
    if (!Take("water", 2, "0:gas;4.27:gas+flipb;5.67:gas;9:brake;10:none", 885, water)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_LT(water.report["car"]["position"][1].get<double>(), -1.0) << "dropping into the pit";
    const double blue = Share(water.image, [](Color32 c) { return c.b > c.r + 40 && c.b > c.g + 10 && c.b < 230; });
    EXPECT_GT(blue, 0.02) << "the water";
    ASSERT_TRUE(Take("wind", 9, "0:gas;4.77:gas+flipb;5.77:gas", 1000, wind));
    const double x = wind.report["car"]["position"][0].get<double>();
    EXPECT_GT(x, 850.0) << "in the wind";
    EXPECT_LT(x, 905.0);
}

}  // namespace
