// Pictures of the rides in their campaign levels, drawn under a private X
// server and kept in the test output folder (rides/*.png) for people to look
// at: a lift going up and down beside the road, the car's barrel roll off a
// kicker, the car thrown off a catapult's arm and a seesaw tipping under it.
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

TEST_F(RideScreenshotRunTest, TheCatapultThrowsTheStoppedCarAndASeesawTipsUnderTheCar) {
    Shot thrown, seesaw;
    // The good run of level 25 stops on the catapult, which counts down, lifts the car and throws it.
    if (!Take("catapult-throw", 12, "0:gas;26.7:brake;28.6:none;31:gas", 1805, thrown)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(thrown.report["levelState"]["failReason"], nullptr);
    const double x = thrown.report["car"]["position"][0].get<double>();
    EXPECT_GT(x, 1172.0) << "off the catapult";
    EXPECT_LT(x, 1190.0);
    EXPECT_GT(thrown.report["car"]["position"][1].get<double>(), 2.5) << "in the air over the road";
    const auto yellow = [](engine::Color32 c) { return c.r > 170 && c.g > 120 && c.g < 190 && c.b < 60; };
    EXPECT_GT(Share(thrown.image, yellow), 0.005) << "the catapult's arm under the car";
    // Level 38's good run drives over the seesaw's board on its pivot.
    ASSERT_TRUE(Take("seesaw", 29, "0:gas", 1092, seesaw));
    EXPECT_EQ(seesaw.report["levelState"]["failReason"], nullptr);
    const double sx = seesaw.report["car"]["position"][0].get<double>();
    EXPECT_GT(sx, 612.0) << "on the board";
    EXPECT_LT(sx, 630.0);
    const auto board = [](engine::Color32 c) { return c.r > 120 && c.r < 210 && c.g > 60 && c.g < 130 && c.b < 70; };
    EXPECT_GT(Share(seesaw.image, board), 0.02) << "the board's wood";
}

}  // namespace
