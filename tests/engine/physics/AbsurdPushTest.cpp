/*
 * Gives bodies masses, forces and torques that are infinite, not a number or far too large, and
 * checks that the simulation carries on as if they had not been given. The fixture catches error
 * lines from the log while a test runs, so a test can check both the motion and what was reported.
 * Errors are cleared per case, and the body is destroyed at its end, so counts don't mix.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/runtime/Log.h"

namespace engine::test {
namespace {

// A mass or push that is not a number, or far beyond anything a level holds,
// is refused with an error naming the body; the body goes on as it was, with a
// finite pose. Without the check a mass of 1e38 or a NaN force made NaN positions.
class AbsurdPushTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture dies. The line is a view and is copied into a string to outlive the call.
        previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink(previous_); }

    static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    std::vector<std::string> errors;

private:
    Log::Sink previous_;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(AbsurdPushTest, AnAbsurdMassIsRefusedAndTheBodyKeepsItsOwn) {
    Ground();
    for (const float mass : {1e38f, kInf, kNaN, 2e7f}) {
        errors.clear();
        Rigidbody* body = FloatingBox("Crate", Vector3(0, 2, 0), 4);
        body->useGravity = true;
        Step();
        // Set only after a step with the good mass, so there is a mass of 4 to fall back on. The
        // bad value stays in the field for the following steps, yet may be reported only once.
        body->mass = mass;
        Step(100);
        EXPECT_TRUE(Finite(body->Position())) << mass;
        EXPECT_NEAR(body->Position().y, 0.5f, 0.05f) << "it still falls and lands: " << mass;
        body->AddForce(Vector3(0, 4 * 9.81f * 2, 0), ForceMode::Impulse);  // the kept mass of 4 decides
        Step();
        // The impulse of 78.48 over a mass of 4 gives 19.62 m/s, less one step's gravity of about
        // 0.2. With 2e7 taken as the mass it would hardly move.
        EXPECT_NEAR(body->Velocity().y, 2 * 9.81f - 9.81f * Dt, 0.3f) << mass;
        ASSERT_EQ(errors.size(), 1u) << "said once, not at every step: " << mass;
        EXPECT_NE(errors[0].find("Rigidbody on \"Crate\": mass "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        world.DestroyImmediate(&body->gameObject());
    }
}

TEST_F(AbsurdPushTest, ForcesAndTorquesThatAreNotNumbersAreRefused) {
    struct Push {
        Vector3 force;
        Vector3 torque;
    };
    const Push pushes[] = {
        {Vector3(kNaN, 0, 0), Vector3::zero()},   {Vector3(0, kInf, 0), Vector3::zero()},
        {Vector3(0, 0, -1e20f), Vector3::zero()}, {Vector3::zero(), Vector3(0, kNaN, 0)},
        {Vector3::zero(), Vector3(1e30f, 0, 0)},
    };
    for (const Push& p : pushes) {
        errors.clear();
        Rigidbody* body = FloatingBox("Barrel", Vector3(0, 5, 0), 2);
        for (const ForceMode mode : {ForceMode::Force, ForceMode::Impulse, ForceMode::VelocityChange}) {
            if (p.force != Vector3::zero()) {
                body->AddForce(p.force, mode);
                // Applied 1 m off the centre, so a push let through here could spoil the rotation
                // too.
                body->AddForceAtPosition(p.force, Vector3(0, 5, 1), mode);
            }
            if (p.torque != Vector3::zero()) body->AddTorque(p.torque, mode);
            Step();
        }
        EXPECT_TRUE(Finite(body->Position()));
        EXPECT_TRUE(Finite(body->Rotation() * Vector3::forward()));
        EXPECT_EQ(body->Velocity(), Vector3::zero()) << "nothing of the push arrived";
        ASSERT_EQ(errors.size(), 1u) << "said once per body";
        EXPECT_NE(errors[0].find("Rigidbody on \"Barrel\": "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        // A usable push still acts.
        body->AddForce(Vector3(2, 0, 0), ForceMode::Impulse);
        Step();
        // An impulse of 2 on a mass of 2 gives 1 m/s: a refusal must not leave the body deaf to
        // later pushes.
        EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
        world.DestroyImmediate(&body->gameObject());
    }
}

}  // namespace
}  // namespace engine::test
