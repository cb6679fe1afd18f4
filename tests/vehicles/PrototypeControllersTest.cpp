// The prototype controllers on their test scene: the arcade car rests on its
// ray springs and follows its speed curve, the rider test leans with its
// keys, and the keys do nothing without the developer tools.
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "core/DebugLogger.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/BikeController.h"
#include "vehicles/MotorcycleDriverTestInputs.h"

namespace vehicles_test {
namespace {

// Holds the scene and the arcade car's components for each test. A fatal failure in SetUp skips
// the test body, so the bodies may use car, body and the second axle without checking them again.
class PrototypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.Loaded());
        engine::GameObject* go = engine::GameObject::Find("ArcadeCar");
        ASSERT_NE(go, nullptr);
        car = go->GetComponent<ArcadeCarController>();
        body = go->GetComponent<engine::Rigidbody>();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(car->axles.size(), 2u);
    }
    // Runs even when an assertion ended the body early, so a test that held the gas does not leave
    // it pressed.
    void TearDown() override { w.Hold({}); }
    CarWorld w{"PrototypeTest"};
    ArcadeCarController* car = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(PrototypeTest, TheArcadeCarRestsOnItsSpringsAndFollowsItsCurve) {
    w.Seconds(2.0f);
    for (const auto& axle : car->axles) {
        SCOPED_TRACE(axle.debugName);
        for (const auto* wheel : {&axle.wheelDataL, &axle.wheelDataR}) {
            EXPECT_TRUE(wheel->IsOnGround);
            // Strictly between the ends, so each spring carries load without hanging free or being
            // pressed to its stop.
            EXPECT_GT(wheel->compression, 0.05f);
            EXPECT_LT(wheel->compression, 0.95f);
        }
    }
    EXPECT_LT(body->Velocity().Magnitude(), 0.3f);
    w.Hold({.gas = true});
    w.Seconds(2.0f);
    // The curve reaches 100 km/h in 5 s: about 40 after 2 s.
    const float kmh = engine::Vector3::Dot(body->Velocity(), car->transform().Forward()) * Kmh;
    // The dot product keeps just the speed along the car's own nose, so sliding or bouncing does
    // not count. The curve gives 100 / 5 * 2 = 40, and the margin of 8 leaves room for what the
    // physics adds or takes away.
    EXPECT_NEAR(kmh, 40.0f, 8.0f);
    EXPECT_GT(car->axles[1].wheelDataL.VisualRotationRad, 1.0f);  // the tyres turn
}

TEST(ArcadeCurveTest, TheCurveIsInvertedByBisection) {
    // A straight line of 20 km/h per second, so the expected time is the speed divided by 20: 50
    // gives 2.5 and 99 gives 4.95. It rises all the way, so each speed belongs to exactly one
    // time.
    const auto curve = engine::AnimationCurve::Linear(0, 0, 5, 100);
    struct Case {
        float kmh, time;
    };
    for (const Case c : {Case{0, 0}, Case{20, 1}, Case{50, 2.5f}, Case{99, 4.95f}})
        EXPECT_NEAR(ArcadeCarController::GetAccelerationCurveReverse(curve, c.kmh, 25), c.time, 1e-3f) << c.kmh;
}

TEST_F(PrototypeTest, TheRiderLeansWithItsKeysAndTheBumpDiesAway) {
    auto* rider = engine::GameObject::Find("Rider")->GetComponent<MotorcycleDriverTestInputs>();
    ASSERT_NE(rider, nullptr);
    // Thirty steps of 1/60 make half a second, and the lean reaches -0.5, a rate of one unit per
    // second.
    for (int i = 0; i < 30; ++i) rider->Step(true, false, false, 1.0f / 60);
    EXPECT_NEAR(rider->currentLeanAmount, -0.5f, 1e-4f);
    // Forty steps are about 0.67 s, more than the half second the way back takes. The snap near
    // zero is what allows an exact comparison with 0.
    for (int i = 0; i < 40; ++i) rider->Step(false, false, false, 1.0f / 60);
    EXPECT_EQ(rider->currentLeanAmount, 0);  // back at the same rate, snapped within 0.02
    rider->Step(false, false, true, 1.0f / 60);
    // Taken after the step that fired the bump, then compared after 120 steps, or two seconds,
    // when less than a twentieth may remain.
    const float bump = rider->currentBumpForce.Magnitude();
    for (int i = 0; i < 120; ++i) rider->Step(false, false, false, 1.0f / 60);
    EXPECT_LT(rider->currentBumpForce.Magnitude(), bump * 0.05f + 1e-6f);
    EXPECT_NE(engine::GameObject::Find("Bike")->GetComponent<BikeController>(), nullptr);
}

TEST_F(PrototypeTest, TheTestKeysWorkOnlyWithTheDeveloperTools) {
    w.Seconds(1.0f);
    // The height after settling is the reference for both halves: below one metre of rise without
    // the tools, above fifteen with them.
    const float y = car->transform().Position().y;
    engine::Input::SetKey(engine::KeyCode::Space, true);
    w.Steps();
    // The key is let go and a step runs before the tools exist, so the second press is a new one
    // and not the first still held.
    engine::Input::SetKey(engine::KeyCode::Space, false);
    w.Steps();
    EXPECT_LT(car->transform().Position().y, y + 1.0f);
    engine::GameObject::Create("DebugTools")->AddComponent<DebugLogger>();
    ASSERT_NE(DebugLogger::Instance, nullptr);
    engine::Input::SetKey(engine::KeyCode::Space, true);
    w.Steps();
    engine::Input::SetKey(engine::KeyCode::Space, false);
    EXPECT_GT(car->transform().Position().y, y + 15.0f);
}

}  // namespace
}  // namespace vehicles_test
