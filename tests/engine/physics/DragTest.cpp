/*
 * Checks how drag, angular drag and the turning limit change a body's velocity from step to step,
 * and which values a new Rigidbody starts with. The tests give a floating box a velocity or a
 * push, step the world and compare with a formula worked out by hand. Loops destroy their box at
 * the end of each round, because the next one is made at the same place.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class DragTest : public PhysicsTest {};

// After one second (50 steps) drag has multiplied the speed by (1 / (1 + d * 0.02))^50.
const float drags[] = {0.0f, 0.5f, 2.0f, 10.0f, 20.5f};

TEST_F(DragTest, DragOverOneSecondMatchesTheClosedForm) {
    for (const float d : drags) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
        body->drag = d;
        body->SetVelocity(Vector3(10, 0, 0));
        Step(50);
        const float expected = 10.0f * std::pow(1.0f / (1.0f + d * Dt), 50.0f);
        // The tolerance shrinks with the expected speed: at drag 20.5 only about 3.5e-7 is left of
        // 10, and a fixed tolerance would accept a body that had simply stopped.
        EXPECT_NEAR(body->Velocity().x, expected, expected * 1e-5f) << "drag " << d;
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(DragTest, AngularDragOverOneSecondMatchesTheClosedForm) {
    for (const float d : drags) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
        body->angularDrag = d;
        // A spin of 5 stays under the default limit of 7, so only the drag slows it.
        body->SetAngularVelocity(Vector3(0, 5, 0));
        Step(50);
        const float expected = 5.0f * std::pow(1.0f / (1.0f + d * Dt), 50.0f);
        EXPECT_NEAR(body->AngularVelocity().y, expected, expected * 1e-4f) << "angular drag " << d;
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(DragTest, DragActsAfterThePushOfTheSameStep) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->drag = 5;
    body->AddForce(Vector3(0, 0, 10), ForceMode::VelocityChange);
    Step();
    // The push is slowed in its own step: 10 / 1.1 is about 9.09, while drag applied before the
    // push would leave the full 10.
    EXPECT_NEAR(body->Velocity().z, 10.0f / (1.0f + 5.0f * Dt), 1e-5f);
}

struct SpinCase {
    float limit;
    float spin;
    float expected;
};

TEST_F(DragTest, TurningIsCutBackToTheLargestAngularVelocity) {
    const SpinCase cases[] = {{7.0f, 20.0f, 7.0f}, {7.0f, 3.0f, 3.0f}, {10.0f, 20.0f, 10.0f}, {50.0f, 20.0f, 20.0f}};
    for (const SpinCase& c : cases) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
        // For a limit of 7 the field is left alone, so those cases also test the default.
        if (c.limit != 7.0f) body->maxAngularVelocity = c.limit;
        body->SetAngularVelocity(Vector3(0, 0, c.spin));
        Step();
        EXPECT_NEAR(body->AngularVelocity().Magnitude(), c.expected, 1e-4f) << "limit " << c.limit;
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(DragTest, ANewBodyHasTheUsualDefaults) {
    // The component is added directly and no field is set, so the checks see its starting values.
    auto* body = Object("Body")->AddComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 1.0f);
    EXPECT_EQ(body->drag, 0.0f);
    EXPECT_EQ(body->angularDrag, 0.05f);
    EXPECT_EQ(body->maxAngularVelocity, 7.0f);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(Near(Physics::Gravity(), Vector3(0, -9.81f, 0)));
}

}  // namespace
}  // namespace engine::test
