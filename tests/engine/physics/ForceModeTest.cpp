/*
 * Checks how forces, impulses and torques turn into velocity, against values worked out by hand. A
 * push is stored on the body and takes effect in the next Step, so each test pushes first, steps
 * and then reads the velocity. One table of pushes serves both the straight and the turning test,
 * and further tests cover pushes that add up, local axes, forces off the centre, gravity and
 * ConstantForce.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class ForceModeTest : public PhysicsTest {};

struct PushCase {
    ForceMode mode;
    float mass;
    float expected;  // speed after one step for a push of 10
};

// v += F/m*dt, a*dt, J/m, dv: acceleration and velocity change ignore the mass.
const PushCase pushes[] = {
    {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f}, {ForceMode::Force, 5.0f, 10.0f / 5.0f * 0.02f},
    {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f}, {ForceMode::Acceleration, 5.0f, 10.0f * 0.02f},
    {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},       {ForceMode::Impulse, 5.0f, 10.0f / 5.0f},
    {ForceMode::VelocityChange, 2.0f, 10.0f},       {ForceMode::VelocityChange, 5.0f, 10.0f},
};

TEST_F(ForceModeTest, EachModeGivesTheClosedFormVelocityAfterOneStep) {
    for (const PushCase& c : pushes) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0), c.mass);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
        // The new velocity is used for the move of the same step: a force of 10 on mass 2 gives
        // 0.1, and so a shift of 0.002.
        EXPECT_NEAR(body->Position().x, c.expected * Dt, 1e-5f);  // then moved with that velocity
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(ForceModeTest, EachModeTurnsTheBodyByItsInertiaOrNot) {
    // A unit box of mass m has inertia m/6 about each axis.
    for (const PushCase& c : pushes) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0), c.mass);
        // Spins here reach 30, which the default limit of 7 would cut.
        body->maxAngularVelocity = 1000;
        body->AddTorque(Vector3(0, 10, 0), c.mode);
        Step();
        const bool usesMass = c.mode == ForceMode::Force || c.mode == ForceMode::Impulse;
        // The table has already divided by the mass, so that is undone before dividing by the
        // inertia. An impulse on mass 2: 5 * 2 = 10, and 10 / (2 / 6) = 30.
        const float expected = usesMass ? c.expected * c.mass / (c.mass / 6.0f) : c.expected;
        EXPECT_NEAR(body->AngularVelocity().y, expected, expected * 1e-4f) << "mode " << static_cast<int>(c.mode);
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(ForceModeTest, ForcesPileUpUntilTheNextStepAndActOnlyInIt) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0), 2.0f);
    body->AddForce(Vector3(4, 0, 0));
    body->AddForce(Vector3(6, 0, 0));
    // A velocity change ignores the mass of 2, and the body is not turned, so this adds exactly 1
    // along world z.
    body->AddRelativeForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_TRUE(Near(body->Velocity(), Vector3::zero()));  // nothing before the step
    Step();
    EXPECT_TRUE(Near(body->Velocity(), Vector3(10.0f / 2.0f * Dt, 0, 1)));
    // Had the forces been kept, each further step would add another 0.1 along x.
    Step(3);
    EXPECT_TRUE(Near(body->Velocity(), Vector3(10.0f / 2.0f * Dt, 0, 1)));  // spent
}

TEST_F(ForceModeTest, RelativeForcesFollowTheBodyAxes) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local forward is world right
    Step();
    body->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    // The torque's axis turns with the body too: 2 about local z becomes 2 about world x.
    body->AddRelativeTorque(Vector3(0, 0, 2), ForceMode::VelocityChange);
    Step();
    EXPECT_TRUE(Near(body->Velocity(), Vector3(3, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(body->AngularVelocity(), Vector3(2, 0, 0), 1e-4f));
}

TEST_F(ForceModeTest, AForceOffTheCentreAlsoTurnsTheBody) {
    Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
    body->maxAngularVelocity = 1000;
    // One unit of velocity change at one unit above the centre, pushing along x:
    // torque (0,1,0) x (1,0,0) = (0,0,-1) per unit, turned by the inverse inertia (6).
    body->AddForceAtPosition(Vector3(1, 0, 0), Vector3(0, 6, 0), ForceMode::Impulse);
    Step();
    EXPECT_TRUE(Near(body->Velocity(), Vector3(1, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(body->AngularVelocity(), Vector3(0, 0, -6), 1e-3f));
    // A point's velocity is that of the centre plus spin cross arm: (0,0,-6) x (0,1,0) = (6,0,0),
    // so 7 along x here. The arm starts from the current centre of mass because the step has
    // already moved the body.
    EXPECT_TRUE(Near(body->GetPointVelocity(body->WorldCenterOfMass() + Vector3(0, 1, 0)),
                     Vector3(1, 0, 0) + Vector3::Cross(body->AngularVelocity(), Vector3(0, 1, 0)), 1e-4f));
}

TEST_F(ForceModeTest, GravityAccelerates9Point81PerSecondOnlyWhenUsed) {
    Rigidbody* falling = FloatingBox("Falling", Vector3(0, 50, 0));
    falling->useGravity = true;
    Rigidbody* floating = FloatingBox("Floating", Vector3(5, 50, 0));
    Step(50);
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(floating->Velocity().y, 0.0f, 1e-6f);
    // Semi-implicit steps: the distance is g * dt^2 * (1 + 2 + ... + 50).
    EXPECT_NEAR(falling->Position().y, 50 - 9.81f * Dt * Dt * 1275, 1e-3f);
}

TEST_F(ForceModeTest, AConstantForcePushesAtEveryStep) {
    Rigidbody* body = FloatingBox("Rocket", Vector3(0, 5, 0), 2.0f);
    auto* force = body->gameObject().AddComponent<ConstantForce>();
    force->force = Vector3(0, 4, 0);
    // The body is not turned, so local x is world x and the two forces simply add: 10 steps on
    // mass 2 give (0.2, 0.4, 0). A force from a single AddForce would act in the first step only.
    force->relativeForce = Vector3(2, 0, 0);
    Step(10);
    EXPECT_TRUE(Near(body->Velocity(), Vector3(2, 4, 0) / 2.0f * Dt * 10, 1e-4f));
}

}  // namespace
}  // namespace engine::test
