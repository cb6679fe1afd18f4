// Pictures of the level objects in their campaign levels, drawn under a
// private X server and kept in the test output folder (level-objects/*.png)
// for people to look at: a coin rising after its pickup, a hidden key ahead
// of the car, a car dropping into the water of a pit, the car in the wind.
#include <gtest/gtest.h>

#include "support/LevelShotTest.h"

namespace {

using engine::Color32;

class LevelObjectScreenshotRunTest : public test_support::LevelShotTest {
protected:
    LevelObjectScreenshotRunTest() : LevelShotTest("level-objects", "objectshots") {}
};

TEST_F(LevelObjectScreenshotRunTest, ACoinRisesAfterThePickupAndAKeyWaitsAhead) {
    Shot coin, key;
    if (!Take("coin-rising", 0, "0:gas", 215, coin)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_GE(coin.report["levelState"]["coins"].get<int>(), 1);
    ASSERT_TRUE(Take("key-ahead", 1, "0:gas", 683, key));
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
