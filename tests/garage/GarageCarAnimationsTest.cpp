// The engine drop in the garage and the swipe over the car.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "garage/GarageCarAnimations.h"
#include "garage/GarageTestSupport.h"
#include "garage/SwipeHandler.h"
#include "vehicles/CarVisualsController.h"

namespace {

TEST(GarageCarAnimationsDrop, FallsStraightToTheLastUnitThenSettles) {
    GarageCarAnimations anim;
    struct Case {
        float fraction;
        float height;
    };
    // 5 units above its place, 1 unit at 80 % of the time, home at the end.
    for (const Case c : {Case{0, 5}, Case{0.4f, 3}, Case{0.8f, 1}, Case{1, 0}}) {
        EXPECT_NEAR(anim.DropHeightAt(c.fraction * anim.EngineAnimationTime), c.height, 1e-4f) << c.fraction;
    }
    // The eased stretch (ease-in quadratic): half of it done leaves three quarters of the unit.
    EXPECT_NEAR(anim.DropHeightAt(0.9f * anim.EngineAnimationTime), 0.75f, 1e-4f);
}

class GarageEngineDropTest : public ::testing::Test, protected test_support::GarageGame {};

TEST_F(GarageEngineDropTest, ANewEngineDropsWithOnePushAndTheStockEngineWithout) {
    OpenGarage();
    GarageCarAnimations* anim = Garage().carAnimations.Get();
    ASSERT_NE(anim, nullptr);
    ASSERT_GT(CarDataManager::Instance->GetNumberOfCarParts(Garage().CarType(), CarPart::Engine), 1);
    Garage().SetGarageCarPart(CarPart::Engine, 1, true);
    ASSERT_TRUE(anim->isAnimatingPart);
    engine::Transform* engine = anim->part.Get();
    ASSERT_NE(engine, nullptr);
    const engine::Vector3 rest = anim->initLocalPos;
    EXPECT_GT(engine->Position().y, anim->initPos.y + 4.9f) << "starts 5 units up";
    Frames(40);  // past the half second
    EXPECT_FALSE(anim->isAnimatingPart);
    EXPECT_EQ(anim->pushCount, 1);
    EXPECT_NEAR((engine->LocalPosition() - rest).Magnitude(), 0, 1e-4f);

    Garage().SetGarageCarPart(CarPart::Engine, 0, true);
    EXPECT_FALSE(anim->isAnimatingPart) << "the stock engine is shown without a drop";
    Frames(40);
    EXPECT_EQ(anim->pushCount, 1);
}

TEST(SwipeHandlerDirection, AtLeastAFifthOfTheWidth) {
    struct Case {
        float press, release;
        int direction;
    };
    // An area 1000 wide.
    for (const Case c : {Case{600, 399, -1}, Case{600, 400, -1}, Case{600, 401, 0}, Case{400, 599, 0},
                         Case{400, 600, 1}, Case{500, 500, 0}}) {
        EXPECT_EQ(SwipeHandler::SwipeDirection(c.press, c.release, 1000, 0.2f), c.direction)
            << c.press << " to " << c.release;
    }
    EXPECT_EQ(SwipeHandler::SwipeDirection(0, 900, 0, 0.2f), 0) << "an area without width";
}

}  // namespace
