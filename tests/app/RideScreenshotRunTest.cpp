// Pictures of the rides in their campaign levels, drawn under a private X
// server and kept in the test output folder (rides/*.png) for people to look
// at: a lift going up and down beside the road, and the car's barrel roll
// off a kicker.
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/LevelShotTest.h"

namespace {

class RideScreenshotRunTest : public test_support::LevelShotTest {
protected:
    RideScreenshotRunTest() : LevelShotTest("rides", "rideshots") {}
};

TEST_F(RideScreenshotRunTest, ALiftBesideTheRoadAndTheCarRollingOffAKicker) {
    Shot lift, roll;
    if (!Take("lift-beside-the-road", 1, "0:gas", 150, lift)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(lift.report["levelState"]["failReason"], nullptr);
    const double metal = Share(lift.image, [](engine::Color32 c) {
        return c.r > 100 && c.r < 200 && std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 14;
    });
    EXPECT_GT(metal, 0.002) << "the lift's grey deck and rails";
    ASSERT_TRUE(Take("barrel-roll", 10, "0:gas", 770, roll));
    EXPECT_EQ(roll.report["levelState"]["failReason"], nullptr);
    EXPECT_GT(roll.report["car"]["position"][0].get<double>(), 520.0) << "off the kicker";
    EXPECT_GT(roll.report["car"]["position"][1].get<double>(), 8.0) << "in the air, rolling";
}

}  // namespace
