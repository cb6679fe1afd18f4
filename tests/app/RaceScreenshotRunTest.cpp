// Pictures of the computer-driven and police cars in their campaign levels,
// drawn under a private X server and kept in the test output folder (races/*.png)
// for people to look at: a race with the drivers' names over their cars and
// their markers on the progress bar, the results panel of a won race, a chase
// car swinging into the player's lane and a police car ramming.
#include <gtest/gtest.h>

#include "support/LevelShotTest.h"

namespace {

using engine::Color32;

class RaceScreenshotRunTest : public test_support::LevelShotTest {
protected:
    RaceScreenshotRunTest() : LevelShotTest("races", "raceshots") {}
    static bool White(Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
};

TEST_F(RaceScreenshotRunTest, ARaceShowsTheDriversNamesAndMarkersThenItsResults) {
    Shot race, results;
    if (!Take("race-names-and-markers", 4, "0:gas", 420, race)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(race.report["levelState"]["state"], "Running");
    EXPECT_EQ(race.report["computerCars"].size(), 3u);
    EXPECT_GT(Share(race.image, White), 0.0005) << "the names' white letters";
    ASSERT_TRUE(Take("race-results", 4, "0:gas;11.97:gas+flipb;12.97:gas", 1400, results));
    EXPECT_EQ(results.report["levelState"]["result"], "Victory");
    ASSERT_EQ(results.report["standings"].size(), 4u);
    for (const auto& row : results.report["standings"]) EXPECT_FALSE(row["time"].get<std::string>().empty());
}

TEST_F(RaceScreenshotRunTest, AChaseCarSwingsIntoTheLaneAndAPoliceCarRams) {
    Shot lanes, ram;
    if (!Take("chase-lane-change", 14, "0:gas", 840, lanes)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    bool changing = false;
    for (const auto& c : lanes.report["computerCars"]) {
        if (c["kind"] != "LaneSwitcherChaseCar") continue;
        // between its lane (z 4) and the player's (z 0)
        const double z = c["position"][2].get<double>();
        changing = c["laneChanges"].get<int>() == 1 && z > 0.3 && z < 3.7;
    }
    EXPECT_TRUE(changing);
    ASSERT_TRUE(Take("police-ram", 17, "0:gas", 1430, ram));
    bool ramming = false;
    for (const auto& c : ram.report["computerCars"]) ramming = ramming || c["ramming"].get<bool>();
    EXPECT_TRUE(ramming);
}

}  // namespace
