// The driver leans with the flip buttons and straightens up when they are let go.
#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/anim/Animator.h"
#include "vehicles/CarBodyModel.h"
#include "vehicles/DriverAnimations.h"

namespace vehicles_test {
namespace {

TEST(DriverAnimationsTest, BothFlipButtonsLeanBack) {
    engine::World world;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverAnimations>();
    for (int i = 0; i < 10; ++i) driver->UpdateLean(true, true, 1.0f / 60);
    EXPECT_LT(driver->lean, -0.5f);
    for (int i = 0; i < 60; ++i) driver->UpdateLean(true, false, 1.0f / 60);
    EXPECT_FLOAT_EQ(driver->lean, -1);  // clamped
}

TEST(DriverAnimationsTest, FullLeanReturnsUprightInAFifthOfASecond) {
    engine::World world;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverAnimations>();
    for (const float start : {1.0f, -1.0f}) {
        SCOPED_TRACE(start);
        driver->lean = start;
        int frames = 0;
        while (driver->lean != 0 && frames < 100) {
            driver->UpdateLean(false, false, 1.0f / 60);
            ++frames;
        }
        // 5 a second from 1, snapping to 0 under 0.02: 0.2 s less a frame.
        EXPECT_GE(frames, 11);
        EXPECT_LE(frames, 12);
    }
}

TEST(DriverAnimationsTest, TheDriverInACarLeansWithTheFlipButtonAndFeedsItsAnimator) {
    PresentationWorld w;
    ASSERT_TRUE(w.Loaded());
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Charger);
    ASSERT_NE(car, nullptr);
    engine::Transform* figure =
        car->GetVisualModel()->Find(std::string(CarBodyModel::kPartsName) + "/" + CarBodyModel::kDriverName);
    ASSERT_NE(figure, nullptr);
    auto* driver = figure->gameObject().GetComponent<DriverAnimations>();
    ASSERT_NE(driver, nullptr);
    w.Steps();
    EXPECT_EQ(driver->car.Get(), car);
    w.Hold({.flipBackward = true});
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(driver->lean, -1);
    EXPECT_FLOAT_EQ(figure->gameObject().GetComponent<engine::Animator>()->GetFloat(DriverAnimations::LeanParameter),
                    -1);
    // Leaning back tips the head toward the tail.
    const engine::Vector3 up = figure->LocalRotation() * engine::Vector3::up();
    EXPECT_LT(up.z, -0.3f);
    w.Hold({});
}

}  // namespace
}  // namespace vehicles_test
