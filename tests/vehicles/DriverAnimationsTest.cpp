// The driver leans with the flip buttons and straightens up when they are let go.
#include <cstdint>
#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/anim/Animator.h"
#include "vehicles/CarBodyModel.h"
#include "vehicles/CarController.h"
#include "vehicles/DriverAnimations.h"
#include "vehicles/DriverJolt.h"

namespace vehicles_test {
namespace {

// The first argument leans back and wins when both are held: ten frames with both on already pass
// -0.5. The second loop drops the other button and runs a full second, long enough to reach the
// limit, so the exact -1 shows that the lean stops there.
TEST(DriverAnimationsTest, BothFlipButtonsLeanBack) {
    engine::World world;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverAnimations>();
    for (int i = 0; i < 10; ++i) driver->UpdateLean(true, true, 1.0f / 60);
    EXPECT_LT(driver->lean, -0.5f);
    for (int i = 0; i < 60; ++i) driver->UpdateLean(true, false, 1.0f / 60);
    EXPECT_FLOAT_EQ(driver->lean, -1);  // clamped
}

// Both signs are tried because the return has to subtract from a forward lean and add to a
// backward one. At 5 a second a frame takes off 5/60, about 0.083, so twelve frames cover the
// whole way from 1 to 0.
TEST(DriverAnimationsTest, FullLeanReturnsUprightInAFifthOfASecond) {
    engine::World world;
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverAnimations>();
    for (const float start : {1.0f, -1.0f}) {
        SCOPED_TRACE(start);
        driver->lean = start;
        int frames = 0;
        // The loop waits for exactly 0, which repeated float steps may miss without the snap; the
        // cap of 100 frames turns that into a failed count instead of a hang.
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
    // The driver finds its car while the world runs, so the link is checked only after a step.
    w.Steps();
    EXPECT_EQ(driver->car.Get(), car);
    w.Hold({.flipBackward = true});
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(driver->lean, -1);
    EXPECT_FLOAT_EQ(figure->gameObject().GetComponent<engine::Animator>()->GetFloat(DriverAnimations::LeanParameter),
                    -1);
    // Leaning back tips the head toward the tail.
    const engine::Vector3 up = figure->LocalRotation() * engine::Vector3::up();
    // An up vector with z under -0.3 means a tilt of more than about 17 degrees, so this checks
    // the direction of the pose as well as its presence.
    EXPECT_LT(up.z, -0.3f);
    EXPECT_NEAR(driver->TiltDegrees(), -driver->LeanPoseDegrees, 0.5f);
    w.Hold({});
}

// A figure whose lean and jolt stand is not written again (its subtree would be marked moved every
// frame); a jolt or a lean still poses it.
TEST(DriverAnimationsTest, AFigureHoldingItsPoseIsNotMarkedMoved) {
    engine::World world;
    auto* car = engine::GameObject::Create("Car")->AddComponent<CarController>();
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<DriverAnimations>();
    engine::Transform& jolt = engine::GameObject::Create("Jolt")->transform();
    engine::Transform& figure = driver->transform();
    figure.SetParent(&car->transform());
    // The jolt node is a bare transform moved by hand, with no spring behind it, so the pose
    // changes only when the test says so.
    driver->physicsReferenceObject = &jolt;
    const auto frame = [&] { world.Tick(1.0f / 60); };
    frame();
    ASSERT_EQ(driver->car.Get(), car);
    // The first frame may still link the car and write the pose, so the version to hold against is
    // read after it.
    const std::uint64_t held = figure.Version();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(figure.Version(), held);

    jolt.SetLocalPosition({0, 0.1f, -0.05f});
    frame();
    EXPECT_NE(figure.Version(), held);
    // The figure started at the local origin, so its position is exactly the scaled jolt with no
    // seat offset to add.
    EXPECT_EQ(figure.LocalPosition(), engine::Vector3(0, 0.1f, -0.05f) * driver->JoltPoseScale);
    const std::uint64_t jolted = figure.Version();
    frame();
    EXPECT_EQ(figure.Version(), jolted);

    driver->lean = 0.5f;
    frame();
    EXPECT_NE(figure.Version(), jolted);
    EXPECT_GT(driver->TiltDegrees(), 1.0f);
}

// The spring keeps its state from loop to loop: the stop begins with the node already swung back,
// so ten steps must carry it through zero to the other side.
TEST(DriverAnimationsTest, TheJoltNodeSwingsAgainstTheCarsAccelerationAndSettles) {
    engine::World world;
    auto* jolt = engine::GameObject::Create("DriverJolt")->AddComponent<DriverJolt>();
    for (int i = 0; i < 10; ++i) jolt->StepSpring({0, 0, 8}, Step);  // speeding up
    EXPECT_LT(jolt->transform().LocalPosition().z, -0.02f);
    for (int i = 0; i < 10; ++i) jolt->StepSpring({0, 0, -40}, Step);  // a hard stop throws it forward, limited
    EXPECT_GT(jolt->transform().LocalPosition().z, 0.0f);
    EXPECT_LE(jolt->transform().LocalPosition().z, jolt->MaxSwing);
    // With no acceleration left the node has to come to rest within a millimetre of its centre.
    for (int i = 0; i < 150; ++i) jolt->StepSpring({}, Step);
    EXPECT_NEAR(jolt->transform().LocalPosition().z, 0.0f, 1e-3f);
}

TEST(DriverAnimationsTest, AFallingCarLiftsItsDriverAndTheAnimatorFeelsIt) {
    PresentationWorld w;
    ASSERT_TRUE(w.Loaded());
    w.MakeLevel(GameState::Running);
    // Starting 20 m up keeps the car airborne for the whole test: under ordinary gravity it falls
    // well under a metre in the time simulated.
    CarController* car = w.Spawn(Car::Camaro, true, {0, 20, 0});
    ASSERT_NE(car, nullptr);
    engine::Transform* figure =
        car->GetVisualModel()->Find(std::string(CarBodyModel::kPartsName) + "/" + CarBodyModel::kDriverName);
    ASSERT_NE(figure, nullptr);
    auto* driver = figure->gameObject().GetComponent<DriverAnimations>();
    ASSERT_NE(driver->physicsReferenceObject.Get(), nullptr);
    w.Steps(2);
    // The seat height is taken before the fall, so the last check measures only the rise.
    const engine::Vector3 seat = figure->LocalPosition();
    w.Seconds(0.3f);  // in free fall the body drops from under the node
    const float lift = driver->physicsReferenceObject->LocalPosition().y;
    EXPECT_GT(lift, 0.05f);
    EXPECT_FLOAT_EQ(figure->gameObject().GetComponent<engine::Animator>()->GetFloat(DriverAnimations::BumpYParameter),
                    lift);
    EXPECT_GT(figure->LocalPosition().y, seat.y + 0.04f);
}

}  // namespace
}  // namespace vehicles_test
