// Pictures of the hazards and breakables in their campaign levels, drawn
// under a private X server and kept in the test output folder (hazards/*.png)
// for people to look at: a fence the car smashes, a charge going off beside
// the road, the spiked roller and the barrels in a pit the car jumps, a squeezer's
// jaws dropping onto a car, a chain of explosives going off under a car taking off,
// and, drawn without the revive dialog that opens with the death, a car the
// squeezer crushed and one caught on the roller's spikes in its sparks.
#include <gtest/gtest.h>

#include "support/LevelShotTest.h"

namespace {

using engine::Color32;

class HazardScreenshotRunTest : public test_support::LevelShotTest {
protected:
    HazardScreenshotRunTest() : LevelShotTest("hazards", "hazardshots") {}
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

TEST_F(HazardScreenshotRunTest, AChainOfExplosivesGoesOffInThePitUnderACarTakingOff) {
    // Level 13's good run sets the chain off from the kicker's top: the first explosive blows up
    // under the flying car, the next two wait their turn along the pit.
    Shot chain;
    if (!Take("chain-going-off", 14, "0:gas;4.7:gas+flipb;5.7:gas", 290, chain)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(chain.report["levelState"]["failReason"], nullptr) << "a show, it hurts no one";
    EXPECT_GT(chain.report["car"]["position"][1].get<double>(), 3.0) << "in the air over the pit";
    EXPECT_GE(chain.report["hazards"]["explosivesGone"], 1);
    EXPECT_LT(chain.report["hazards"]["explosivesGone"], 3) << "the last ones still wait";
    const double fire = Share(chain.image, [](Color32 c) { return c.r > 200 && c.g > 60 && c.g < 170 && c.b < 70; });
    EXPECT_GT(fire, 0.01) << "the blast's flames in the pit";
}

TEST_F(HazardScreenshotRunTest, TheSqueezersJawsDropOntoACarThatCreepsIntoIt) {
    // Braked hard short of the squeezer, the car creeps in and the jaws drop
    // onto it; the picture is of the frame before the crush (after it the
    // fail dialog covers the road).
    Shot closing;
    if (!Take("squeezer-closing", 7, "0:gas;13.1:brake;14.6:none", 976, closing)) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(closing.report["levelState"]["state"], "Running");
    const double x = closing.report["car"]["position"][0].get<double>();
    EXPECT_GT(x, 339.0) << "in the frame";
    EXPECT_LT(x, 349.0);
    // The jaws' yellow, down at the car's height in the middle of the picture.
    const double jaws = Share(closing.image, [](Color32 c) { return c.r > 170 && c.g > 120 && c.g < 190 && c.b < 60; });
    EXPECT_GT(jaws, 0.01);
}

TEST_F(HazardScreenshotRunTest, TheSqueezersJawsCrushTheCarTheyClosedOn) {
    Shot crushed;
    if (!Take("crushed-car", 7, "0:gas;13.1:brake;14.6:none", 988, crushed, 960, 540, "--screenshot-world")) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(crushed.report["levelState"]["failReason"], "Squeezed");
    EXPECT_EQ(crushed.report["hazards"]["crushedBodies"], 1);
    // The closed jaws' yellow, and between them the dented body's red (its dents, and so its shading, are random).
    const double jaws = Share(crushed.image, [](Color32 c) { return c.r > 170 && c.g > 120 && c.g < 190 && c.b < 60; });
    EXPECT_GT(jaws, 0.01);
    const double body =
        Share(crushed.image, [](Color32 c) { return c.r > 100 && c.g < 70 && c.b < 70 && c.r > 2 * c.g; });
    EXPECT_GT(body, 0.001);
}

TEST_F(HazardScreenshotRunTest, ACarOnTheRollersSpikesThrowsSparks) {
    Shot caught;
    if (!Take("roller-sparks", 24, "0:gas;11:brake;12.5:none;13:gas;13.52:none", 1128, caught, 960, 540,
              "--screenshot-world")) {
        if (!skip.empty()) GTEST_SKIP() << skip;
        FAIL();
    }
    EXPECT_EQ(caught.report["levelState"]["failReason"], "Spikes");
    EXPECT_EQ(caught.report["hazards"]["sparksShown"], 1);
    // The sparks' yellow on the roller, below the middle of the picture (the ramp's yellow edge lies above it;
    // the image's rows run bottom up).
    int sparks = 0;
    const int w = caught.image.Width(), h = caught.image.Height();
    for (int y = h / 5; y < h / 2; ++y)
        for (int x = w * 2 / 5; x < w * 7 / 10; ++x) {
            const Color32 c = caught.image.GetPixel(x, y);
            sparks += c.r > 230 && c.g > 190 && c.b < 150 ? 1 : 0;
        }
    EXPECT_GT(static_cast<double>(sparks) / (w * h), 0.0005);
}

}  // namespace
