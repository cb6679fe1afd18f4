/*
 * Checks hinges by driving them with springs, motors, limits, gravity and knocks, then comparing
 * the joint's own readings with the body's real pose. The fixture builds a weightless box hinged
 * about world z, and measures its turn straight from the rotation, so a wrong Angle() cannot
 * confirm itself. Tests set the joint's fields, give the body a velocity, step the world and read
 * the result. The last two tests build their own bodies, to check that the anchor holds.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/HingeJoint.h"

namespace engine::test {
namespace {

class HingeJointTest : public PhysicsTest {
protected:
    // A door: a box on a hinge about world z through its own centre.
    HingeJoint* Door(const Vector3& position) {
        Rigidbody* body = FloatingBox("Door", position);
        auto* hinge = body->gameObject().AddComponent<HingeJoint>();
        hinge->axis = Vector3::forward();
        return hinge;
    }
    static float TurnAbout(const Quaternion& q, const Vector3& axis) {
        // Folds both ways of writing one turn into a signed angle. A turn of -45 about z may come
        // back as 315 about +z, which becomes -45 here, or as 45 about -z, which the dot product
        // negates.
        float angle;
        Vector3 turnAxis;
        q.ToAngleAxis(angle, turnAxis);
        if (angle > 180) angle -= 360;
        return Vector3::Dot(turnAxis, axis) < 0 ? -angle : angle;
    }
};

TEST_F(HingeJointTest, ASpringReturnsTheHingeToItsTarget) {
    const float targets[] = {0.0f, 30.0f, -45.0f};
    float x = 0;
    for (const float target : targets) {
        // Earlier doors stay in the world, so each new one stands 5 m further along x, clear of
        // the rest.
        HingeJoint* hinge = Door(Vector3(x += 5, 0, 0));
        hinge->useSpring = true;
        hinge->spring = {50.0f, 5.0f, target};
        Rigidbody* body = hinge->GetComponent<Rigidbody>();
        body->SetAngularVelocity(Vector3(0, 0, 4));  // knocked the other way first
        Step(250);
        EXPECT_NEAR(hinge->Angle(), target, 1.0f) << target;
        EXPECT_NEAR(TurnAbout(body->Rotation(), Vector3::forward()), target, 1.0f) << target;
        EXPECT_NEAR(hinge->Velocity(), 0.0f, 1.0f) << target;
    }
}

TEST_F(HingeJointTest, AngleAndVelocityFollowTheTurnAboutTheAxis) {
    HingeJoint* hinge = Door(Vector3::zero());
    Rigidbody* body = hinge->GetComponent<Rigidbody>();
    Step();
    body->SetAngularVelocity(Vector3(0, 0, 1));  // 57.3 degrees per second
    Step();
    // The turn is measured from here, so what the hinge moved in the first two steps doesn't
    // count: 10 steps of 0.02 s at 57.3 degrees per second add 11.5 degrees.
    const float before = hinge->Angle();
    EXPECT_NEAR(hinge->Velocity(), Mathf::Rad2Deg, 0.5f);
    Step(10);
    EXPECT_NEAR(hinge->Angle() - before, 10 * Dt * Mathf::Rad2Deg, 0.5f);
    EXPECT_NEAR(hinge->Angle(), TurnAbout(body->Rotation(), Vector3::forward()), 0.1f);
}

TEST_F(HingeJointTest, LimitsHoldTheHingeInItsRange) {
    struct LimitCase {
        float push;  // degrees per second the motor asks for
        float expected;
    };
    const LimitCase cases[] = {{200, 20}, {-200, -35}};
    float x = 0;
    for (const LimitCase& c : cases) {
        HingeJoint* hinge = Door(Vector3(x += 5, 0, 0));
        hinge->useLimits = true;
        hinge->limits = {-35.0f, 20.0f};
        hinge->useMotor = true;
        hinge->motor = {c.push, 100.0f};
        // In these 2 s the motor alone would turn the door 400 degrees, so it must end against the
        // limit on the side it pushes to.
        Step(100);
        EXPECT_NEAR(hinge->Angle(), c.expected, 1.5f) << c.push;
    }
}

TEST_F(HingeJointTest, APendulumSwingsAboutItsAnchorInItsPlane) {
    Rigidbody* bob = FloatingBox("Bob", Vector3(0, 0, 0));
    bob->useGravity = true;
    auto* hinge = bob->gameObject().AddComponent<HingeJoint>();
    hinge->anchor = Vector3(0, 2, 0);
    hinge->axis = Vector3::forward();
    bob->SetVelocity(Vector3(3, 0, 0));
    float highest = -10;
    for (int i = 0; i < 100; ++i) {
        Step();
        EXPECT_NEAR((bob->Position() - Vector3(0, 2, 0)).Magnitude(), 2.0f, 0.01f);
        EXPECT_NEAR(bob->Position().z, 0.0f, 1e-3f);
        highest = std::max(highest, bob->Position().y);
    }
    // Energy: rises by v^2 / 2g = 0.46 m at most.
    EXPECT_NEAR(highest, 0.46f, 0.05f);
}

TEST_F(HingeJointTest, TwoBodiesStayJoinedAtTheAnchor) {
    Rigidbody* car = FloatingBox("Car", Vector3(0, 0, 0), 10.0f);
    Rigidbody* frame = FloatingBox("Frame", Vector3(0, 1, 0), 1.0f);
    frame->transform().SetParent(&car->transform());
    auto* hinge = frame->gameObject().AddComponent<HingeJoint>();
    hinge->connectedBody = car;
    hinge->anchor = Vector3(0, -0.5f, 0);
    hinge->axis = Vector3::right();
    hinge->useSpring = true;
    hinge->spring = {200.0f, 10.0f, 0.0f};
    car->SetVelocity(Vector3(0, 0, 5));
    frame->SetVelocity(Vector3(0, 0, 5));
    frame->AddTorque(Vector3(3, 0, 0), ForceMode::VelocityChange);
    Step(50);
    // The same joint point worked out from each body: the frame starts 1 m above the car, so its
    // local y of -0.5 is the car's local y of 0.5.
    const Vector3 anchorOnFrame = frame->Position() + frame->Rotation() * Vector3(0, -0.5f, 0);
    const Vector3 anchorOnCar = car->Position() + car->Rotation() * Vector3(0, 0.5f, 0);
    EXPECT_TRUE(Near(anchorOnFrame, anchorOnCar, 0.01f));
    EXPECT_NEAR(car->Position().z, 5 * 50 * Dt, 0.05f);
    EXPECT_NEAR(hinge->Angle(), 0.0f, 2.0f);  // the spring has settled it back
}

}  // namespace
}  // namespace engine::test
