// Pictures of the trains and the moving scenery in their campaign levels,
// drawn under a private X server and kept in the test output folder
// (trains/*.png) for people to look at: the race train beside the car, the
// train crossing a jump's pit, the checkpoint text, the levels' decor and a
// boom gate risen for the car.
#include <gtest/gtest.h>

#include "support/LevelShotTest.h"

namespace {

using engine::Color32;

class TrainScreenshotRunTest : public test_support::LevelShotTest {
protected:
    TrainScreenshotRunTest() : LevelShotTest("trains", "trainshots") {}
    static bool TrainRed(Color32 c) { return c.r > 150 && c.g > 40 && c.g < 90 && c.b < 70; }
    static bool WagonBlue(Color32 c) { return c.b > 80 && c.b < 150 && c.r < 80 && c.g > 60 && c.g < 110; }
};

TEST_F(TrainScreenshotRunTest, TheRaceTrainRunsBesideTheCarAndTheTextSaysBeatIt) {
    Shot start, race;
    if (!Take("race-start", 9, "0:gas", 60, start)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_GT(Share(start.image, TrainRed), 0.005) << "the engine beside the car";
    // "Beat The Train!" in white over the road
    EXPECT_GT(Share(start.image, [](Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; }), 0.002);
    ASSERT_TRUE(Take("race-ocean", 21, "0:gas", 420, race));
    EXPECT_EQ(race.report["levelState"]["failReason"], nullptr);
    EXPECT_GT(Share(race.image, TrainRed) + Share(race.image, WagonBlue), 0.005) << "the train still in the picture";
}

TEST_F(TrainScreenshotRunTest, ATrainCrossesThePitUnderTheJumpingCar) {
    Shot pit;
    if (!Take("pit-train", 12, "0:gas", 900, pit)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(pit.report["levelState"]["failReason"], nullptr);
    EXPECT_GT(Share(pit.image, TrainRed) + Share(pit.image, WagonBlue), 0.002);
}

TEST_F(TrainScreenshotRunTest, TheLevelsSceneryMoves) {
    const struct {
        const char* name;
        int level;
        int frames;
    } shots[] = {{"windmill", 1, 500},
                 {"oil-pumps", 8, 360},
                 {"steam-hammer", 13, 560},
                 {"lightning", 19, 500},
                 {"banner-and-fireworks", 14, 900},
                 {"spinning-ring", 17, 640}};
    for (const auto& s : shots) {
        Shot shot;
        if (!Take(s.name, s.level, "0:gas", s.frames, shot)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL() << s.name;
        }
        EXPECT_EQ(shot.report["levelState"]["failReason"], nullptr) << s.name;
    }
}

TEST_F(TrainScreenshotRunTest, ABoomGateHasRisenForTheComingCar) {
    Shot gate;
    if (!Take("boom-gate", 10, "0:gas;4.44:gas+flipb;5.84:gas", 596, gate)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    const double x = gate.report["car"]["position"][0].get<double>();
    EXPECT_GT(x, 420.0) << "just short of the gate";
    EXPECT_LT(x, 436.0);
    // The boom's yellow, raised over the road.
    const double boom = Share(gate.image, [](Color32 c) { return c.r > 160 && c.g > 110 && c.g < 180 && c.b < 50; });
    EXPECT_GT(boom, 0.002);
}

}  // namespace
