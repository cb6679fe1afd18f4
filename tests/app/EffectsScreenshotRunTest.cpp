// The soft effects of the player's own run at the two desktop sizes, kept in
// the test output folder (effects/*.png) for people to look at: a charge going
// off beside the road as the car passes, and the dust a hard landing throws.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "support/LevelShotTest.h"

namespace {

using engine::Color32;

class EffectsScreenshotRunTest : public test_support::LevelShotTest {
protected:
    EffectsScreenshotRunTest() : LevelShotTest("effects", "effectshots") {}
};

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}};

TEST_F(EffectsScreenshotRunTest, AChargeGoesOffBesideThePassingCar) {
    for (const Size size : kSizes) {
        const std::string name = "explosion-" + std::to_string(size.width);
        SCOPED_TRACE(name);
        Shot blast;
        if (!Take(name, 4, "0:gas", 1004, blast, size.width, size.height)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL();
        }
        EXPECT_GT(blast.report["car"]["position"][0].get<double>(), 738.0) << "past the charge's trigger";
        const double fire =
            Share(blast.image, [](Color32 c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80; });
        EXPECT_GT(fire, 0.0001) << "the flames";
        // Soft: the blast covers a part of the screen, never the whole of it or the HUD.
        EXPECT_LT(fire, 0.2);
    }
}

/// The share of the pixels of [x0, x1) x [y0, y1) (0..1 of the picture from the bottom left) that pass.
double ShareIn(const engine::Texture2D& image, const std::function<bool(Color32)>& pass, double x0, double y0,
               double x1, double y1) {
    int passed = 0, all = 0;
    for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
        for (int x = static_cast<int>(x0 * image.Width()); x < static_cast<int>(x1 * image.Width()); ++x) {
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            ++all;
            passed += pass(image.GetPixel(x, y)) ? 1 : 0;
        }
    return all ? static_cast<double>(passed) / all : 0.0;
}

/// Brown dust over the port's grey road: warmer than the road and the sky, never the red car or its flames.
bool Dust(Color32 c) { return c.r > 100 && c.r < 225 && c.r > c.b + 15 && c.g > c.b && c.r - c.g < 40; }

TEST_F(EffectsScreenshotRunTest, AHardLandingThrowsACloudOfDustAtTheRearWheels) {
    // Level 2 with the gas held: the car comes down off the first kicker at about 180 km/h, the rear
    // wheels at frame 414; the frame before the landing and a sixth of a second after it.
    constexpr int kBefore = 404, kAfter = 424;
    for (const Size size : kSizes) {
        const std::string name = "landing-dust-" + std::to_string(size.width);
        SCOPED_TRACE(name);
        Shot before, after;
        if (!Take(name + "-before", 2, "0:gas", kBefore, before, size.width, size.height) ||
            !Take(name, 2, "0:gas", kAfter, after, size.width, size.height)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL();
        }
        EXPECT_EQ(before.report["car"]["landings"].get<int>(), 0) << "still in the air";
        EXPECT_GE(after.report["car"]["landings"].get<int>(), 1);
        // Just behind the car's rear wheels (the car faces right), the same place on the screen each time.
        const auto region = [](const Shot& shot, const engine::Texture2D& image) {
            const double cx = shot.report["car"]["viewport"][0].get<double>();
            const double cy = shot.report["car"]["viewport"][1].get<double>();
            return ShareIn(image, Dust, cx - 0.2, cy - 0.05, cx - 0.07, cy + 0.08);
        };
        const double dustBefore = region(before, before.image), dustAfter = region(after, after.image);
        EXPECT_LT(dustBefore, 0.02) << "the road and the sky behind the flying car";
        EXPECT_GT(dustAfter, 0.15) << "a cloud a player sees";
        // A cloud, not a screen of dust: the HUD and most of the picture stay clear.
        EXPECT_LT(ShareIn(after.image, Dust, 0, 0, 1, 1), 0.1);
    }
}

}  // namespace
