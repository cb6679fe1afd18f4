/*
 * Pushes, turns and strikes bodies whose axes are frozen and checks that they move only along or
 * about the axes left free. The bodies float without gravity, so motion comes from the test's own
 * pushes or from a hit. Constraints are set on the body before the push and read back through its
 * pose after some steps. Rotation freezes are taken about the body's own axes, which the heading
 * tests tell apart from the world's. The last test needs no body and checks the flag arithmetic
 * alone.
 */
#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class ConstraintsTest : public PhysicsTest {};

struct FreezeCase {
    RigidbodyConstraints freeze;
    Vector3 push;  // velocity change each step, or torque when `turn`
    bool turn;
};

const FreezeCase freezes[] = {
    {RigidbodyConstraints::FreezePositionX, Vector3(1, 0, 0), false},
    {RigidbodyConstraints::FreezePositionY, Vector3(0, 1, 0), false},
    {RigidbodyConstraints::FreezePositionZ, Vector3(0, 0, 1), false},
    {RigidbodyConstraints::FreezePosition, Vector3(1, 1, 1), false},
    {RigidbodyConstraints::FreezeRotationX, Vector3(1, 0, 0), true},
    {RigidbodyConstraints::FreezeRotationY, Vector3(0, 1, 0), true},
    {RigidbodyConstraints::FreezeRotationZ, Vector3(0, 0, 1), true},
    {RigidbodyConstraints::FreezeRotation, Vector3(1, 1, 1), true},
};

TEST_F(ConstraintsTest, AFreezeHoldsUnderAPushAndReleasesWhenRestored) {
    for (const FreezeCase& c : freezes) {
        Rigidbody* body = FloatingBox("Box", Vector3(0, 5, 0));
        const RigidbodyConstraints saved = body->constraints;
        body->constraints = c.freeze;
        // The push is repeated at each step so that a small leak would add up: unfrozen, 1 m/s
        // more per step carries the body about 6.5 m in 25 steps.
        for (int i = 0; i < 25; ++i) {
            if (c.turn) {
                body->AddTorque(c.push, ForceMode::VelocityChange);
            } else {
                body->AddForce(c.push, ForceMode::VelocityChange);
            }
            Step();
        }
        EXPECT_TRUE(Near(body->Position(), Vector3(0, 5, 0))) << static_cast<int>(c.freeze);
        EXPECT_TRUE(SameRotation(body->Rotation(), Quaternion::identity())) << static_cast<int>(c.freeze);
        EXPECT_TRUE(Near(body->transform().Position(), Vector3(0, 5, 0)));

        body->constraints = saved;
        if (c.turn) {
            body->AddTorque(c.push, ForceMode::VelocityChange);
        } else {
            body->AddForce(c.push, ForceMode::VelocityChange);
        }
        // One push of 1 m/s over 0.1 s moves the body 0.1 m, and 1 rad/s turns it about 5.7
        // degrees, both clear of the limits below.
        Step(5);
        if (c.turn) {
            EXPECT_GT(Quaternion::Angle(body->Rotation(), Quaternion::identity()), 1.0f) << static_cast<int>(c.freeze);
        } else {
            EXPECT_GT((body->Position() - Vector3(0, 5, 0)).Magnitude(), 0.05f) << static_cast<int>(c.freeze);
        }
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(ConstraintsTest, FrozenTurnsAreAboutTheBodysOwnAxesOnAnyHeading) {
    // A car freezes its yaw and roll: it pitches about its own right axis only,
    // whichever way its level runs, and moves freely.
    for (const float heading : {0.0f, 30.0f, 90.0f, -135.0f}) {
        Rigidbody* body = FloatingBox("Car", Vector3(0, 5, 0));
        const Quaternion start = Quaternion::Euler(0, heading, 0);
        body->transform().SetRotation(start);
        body->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
        const Vector3 right = start * Vector3::right();
        // The torque has parts about the world's axes as well as the car's right axis, so the
        // frozen turns have something to resist.
        body->AddTorque(Vector3(1, 1, 1) + right, ForceMode::VelocityChange);
        body->AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
        Step(10);
        // Only the share of the torque along the right axis survives. At heading 0 that is (2, 1,
        // 1) on (1, 0, 0), or 2 rad/s, which makes 0.4 rad, about 23 degrees, in ten steps.
        const float pitchRate = Vector3::Dot(Vector3(1, 1, 1) + right, right);
        EXPECT_TRUE(Near(body->AngularVelocity(), right * pitchRate, 1e-4f)) << heading;
        // The turn stands on the left because its axis is given in world space.
        const Quaternion expected = Quaternion::AngleAxis(10 * Dt * pitchRate * Mathf::Rad2Deg, right) * start;
        EXPECT_LT(Quaternion::Angle(body->Rotation(), expected), 0.05f) << heading;
        EXPECT_NEAR(body->Position().x, 10 * Dt, 1e-5f) << heading;
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(ConstraintsTest, AKnockOnAFrozenAxisTurnsTheBodyOnlyAboutItsFreeAxis) {
    // A body heading +x (yaw and roll frozen) hit off-centre from the side and
    // from above: contacts may pitch it, never yaw or roll it.
    Rigidbody* body = FloatingBox("Car", Vector3(0, 5, 0));
    const Quaternion start = Quaternion::Euler(0, 90, 0);
    body->transform().SetRotation(start);
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    Rigidbody* ball = FloatingBox("Ball", Vector3(0.4f, 7, 3), 10.0f);
    ball->useGravity = false;
    ball->SetVelocity(Vector3(0, -4, -6));
    // The ball would reach the height and depth of the car's centre after 0.5 s, so 60 steps cover
    // the hit and what follows it.
    Step(60);
    const Vector3 forward = body->Rotation() * Vector3::forward();
    const Vector3 right = body->Rotation() * Vector3::right();
    // Heading +x, the car pitches in the x-y plane, so its forward vector may rise or dip but
    // gains no z.
    EXPECT_NEAR(forward.z, 0, 1e-3f);                           // no yaw
    EXPECT_TRUE(Near(right, start * Vector3::right(), 1e-3f));  // no roll: the pitch axis stays
}

TEST_F(ConstraintsTest, AFrozenBodyResistsCollisionsAlongItsFrozenAxes) {
    // A tenth of the ball's mass: without the freeze the wall would be shoved away.
    Rigidbody* wall = FloatingBox("Wall", Vector3(0, 5, 0), 1.0f);
    wall->constraints = RigidbodyConstraints::FreezeAll;
    Rigidbody* ball = FloatingBox("Ball", Vector3(-3, 5, 0), 10.0f);
    ball->SetVelocity(Vector3(5, 0, 0));
    Step(60);
    EXPECT_TRUE(Near(wall->Position(), Vector3(0, 5, 0)));
    // Both boxes are 1 m wide, so they touch with the ball's centre at -1; 1 cm of overlap is
    // allowed. The gap of 2 m is crossed in 20 of the 60 steps.
    EXPECT_LT(ball->Position().x, -0.99f);  // stopped at the wall
}

TEST_F(ConstraintsTest, FlagsCombineAndCompareAsTheirDataValues) {
    using C = RigidbodyConstraints;
    // The numbers themselves are fixed, not just the names: 2 + 4 + 8 here, 32 + 64 for the two
    // rotations below.
    EXPECT_EQ(static_cast<int>(C::FreezePositionX | C::FreezePositionY | C::FreezePositionZ), 14);
    EXPECT_EQ(C::FreezePosition | C::FreezeRotation, C::FreezeAll);
    EXPECT_EQ(static_cast<int>(C::FreezeRotationY | C::FreezeRotationZ), 96);
    // The complement stays within the six flags; a plain integer one would set the higher bits too
    // and not compare equal.
    EXPECT_EQ(~C::FreezeRotation, C::FreezePosition);
    EXPECT_TRUE(HasConstraints(C::FreezeAll, C::FreezeRotationX));
    EXPECT_FALSE(HasConstraints(C::FreezePosition, C::FreezeRotationX));
}

}  // namespace
}  // namespace engine::test
