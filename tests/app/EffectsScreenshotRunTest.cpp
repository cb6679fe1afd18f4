// The soft effects of the player's own run at the two desktop sizes, kept in
// the test output folder (effects/*.png) for people to look at: a charge going
// off beside the road as the car passes.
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

}  // namespace
