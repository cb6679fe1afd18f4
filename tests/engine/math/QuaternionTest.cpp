/*
 * Pins down the rotation conventions of Quaternion by turning known vectors and comparing where
 * they land. The functions that build rotations are checked against results worked out by hand,
 * and AngleAxis then serves as the yardstick for blending, stepping and inverting. Since q and -q
 * describe the same rotation, most results are compared through SameRotation or by rotating a
 * vector, and Equals is kept for results that must match component for component. Angles are in
 * degrees.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

// Fixes the left-handed frame of x right, y up and z forward. Euler with a single non-zero angle
// has to agree with AngleAxis about the matching axis, so a flipped sign in either one shows up
// here.
TEST(QuaternionTest, PositiveRotationsAreClockwiseLookingAlongTheAxis) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3::up()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3::right()) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3::forward()) * Vector3::up(), Vector3::left()));
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::up(), Vector3::left()));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // z turns right onto up, then x turns up onto forward; y = 0.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::forward()));
    // z turns up onto left, then y turns left onto forward.
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 90.0f, 90.0f) * Vector3::up(), Vector3::forward()));
    // x turns forward onto down, which y leaves alone.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::down()));

    const Vector3 angles[] = {{30.0f, 45.0f, 60.0f}, {-20.0f, 170.0f, 95.0f}, {89.0f, -10.0f, 33.0f}};
    for (const auto& a : angles) {
        // The right operand acts first, so the product reads from the bottom up: roll about z,
        // then pitch about x, then yaw about y.
        const Quaternion composed = Quaternion::AngleAxis(a.y, Vector3::up()) *
                                    Quaternion::AngleAxis(a.x, Vector3::right()) *
                                    Quaternion::AngleAxis(a.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(a), composed, 1e-5f));
    }
}

// Euler angles are not unique, so the recovered triple is turned back into a rotation instead of
// being compared with the input. For example, (179, 10, 10) and (1, 190, 190) are the same
// rotation.
TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // The values close in on the pole at x = 90 from below, hit it, and step just past it with
    // 90.001, because yaw and roll merge there and precision suffers. 270 and -270 are the two
    // poles again, and whole turns such as 720 have to drop out.
    const Vector3 cases[] = {
        {0.0f, 0.0f, 0.0f},        {30.0f, 45.0f, 60.0f},     {-30.0f, -45.0f, -60.0f}, {10.0f, 200.0f, -170.0f},
        {45.0f, 0.0f, 0.0f},       {0.0f, 0.0f, 359.9f},      {179.0f, 10.0f, 10.0f},   {120.0f, -30.0f, 250.0f},
        {360.0f, 720.0f, -360.0f}, {270.0f, 0.0f, 0.0f},      {89.0f, 10.0f, 20.0f},    {89.9f, 30.0f, 40.0f},
        {89.99f, -50.0f, 10.0f},   {89.999f, 123.0f, -77.0f}, {90.0f, 30.0f, 0.0f},     {90.0f, 30.0f, 45.0f},
        {-90.0f, 30.0f, 45.0f},    {-89.95f, 100.0f, -20.0f}, {90.001f, 5.0f, 5.0f},    {-270.0f, -15.0f, 60.0f},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The bound is strict because a tiny negative angle plus 360 can round to exactly 360
            // in float, which is outside the promised range.
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "input " << c.x << ", " << c.y << ", " << c.z;
    }
}

TEST(QuaternionTest, EulerAnglesAreWrappedIntoZeroTo360) {
    EXPECT_TRUE(Near(Quaternion::Euler(30.0f, 45.0f, 60.0f).EulerAngles(), {30.0f, 45.0f, 60.0f}, 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-30.0f, -45.0f, -60.0f).EulerAngles(), {330.0f, 315.0f, 300.0f}, 1e-3f));
    EXPECT_TRUE(Near(Quaternion::identity().EulerAngles(), Vector3::zero()));
}

TEST(QuaternionTest, GimbalLockPutsTheTurnIntoY) {
    // At x = 90, a roll z acts like a yaw of -z; at x = -90 like a yaw of +z.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 30.0f, 0.0f).EulerAngles(), {90.0f, 30.0f, 0.0f}, 1e-3f));
    // The roll is folded into the yaw and z is reported as 0: 30 - 45 = -15, which wraps to 345.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 30.0f, 45.0f).EulerAngles(), {90.0f, 345.0f, 0.0f}, 1e-3f));
    // At the other pole the roll adds instead: 30 + 45 = 75, and -90 wraps to 270.
    EXPECT_TRUE(Near(Quaternion::Euler(-90.0f, 30.0f, 45.0f).EulerAngles(), {270.0f, 75.0f, 0.0f}, 1e-3f));
}

TEST(QuaternionTest, LookRotationAlignsForwardAndKeepsUpInPlane) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Only the direction of forward counts, so lengths other than 1 are included, and (0, -1,
    // 0.001) is almost parallel to up. No pair is exactly parallel, since the cross product below
    // would then be zero and define no plane.
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, Vector3::up()},      {{1.0f, 0.0f, 0.0f}, Vector3::up()},
        {{0.0f, 0.0f, -1.0f}, Vector3::up()},     {{1.0f, 1.0f, 1.0f}, Vector3::up()},
        {{0.0f, -1.0f, 0.001f}, Vector3::up()},   {{0.3f, -0.2f, 0.9f}, {0.2f, 1.0f, 0.1f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}}, {{-4.0f, 0.5f, -2.0f}, {1.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward(), f, 1e-5f));
        const Vector3 newUp = q * Vector3::up();
        const Vector3 planeNormal = Vector3::Cross(f, c.up).Normalized();
        EXPECT_NEAR(Vector3::Dot(newUp, planeNormal), 0.0f, 1e-5f);
        // The plane check alone would also accept an upside-down result; the positive dot product
        // rules that out.
        EXPECT_GT(Vector3::Dot(newUp, c.up), 0.0f);
    }
}

TEST(QuaternionTest, LookRotationSpecialCases) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::AngleAxis(90.0f, Vector3::up())));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()).Equals(Quaternion::identity()));
    // Looking straight up with the default up still points forward there.
    const Quaternion up = Quaternion::LookRotation(Vector3::up());
    EXPECT_TRUE(Near(up * Vector3::forward(), Vector3::up()));
    // The camera's right stays right when tilting down.
    const Quaternion down = Quaternion::LookRotation({0.0f, -1.0f, 1.0f});
    EXPECT_TRUE(Near(down * Vector3::right(), Vector3::right()));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::AngleAxis(90.0f, Vector3::up())));
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite vectors have a zero cross product and so no unique turning axis. That is why the
    // loop checks only where from lands and not which rotation took it there. The last pair is the
    // other degenerate end, where no turn is needed.
    const Case cases[] = {
        {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left()},
        {{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}},
        {{1.0f, 2.0f, 3.0f}, {3.0f, -1.0f, 0.5f}},
        {{0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalised because a rotation keeps length: (1, 2, 3) can only be made to
        // point along (3, -1, 0.5), not to equal it.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(QuaternionTest, SlerpTakesTheShortWay) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Slerp stops at b for t = 2, whereas the unclamped form carries on to 2 * 90 = 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180.0f, Vector3::up())));
    // 270 degrees one way is 90 the other way, so the midpoint is -45 and not 135.
    const Quaternion far = Quaternion::AngleAxis(270.0f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, far, 0.5f), Quaternion::AngleAxis(-45.0f, Vector3::up())));
}

TEST(QuaternionTest, LerpIsNormalisedAndShortWay) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::right());
    const Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
    // Equal weights put the blend exactly halfway by symmetry, so it can be compared with 45
    // degrees. At other values of t a normalised blend does not advance by equal angles.
    EXPECT_TRUE(SameRotation(half, Quaternion::AngleAxis(45.0f, Vector3::right())));
    // The same rotation as b with the opposite sign. Blending it without flipping one operand
    // would go the long way round and miss 45 degrees.
    const Quaternion negated(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negated, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::right())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
}

// The step is an upper limit: 30 of the 90 degrees are covered first, while 120 would overshoot
// and has to stop at the target. In the last case no angle is left, so a plain step / angle would
// divide by zero.
TEST(QuaternionTest, RotateTowardsLimitsTheStep) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::AngleAxis(30.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 120.0f), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(60.0f, Vector3::right())), 60.0f,
                1e-2f);
    // 350 is the same yaw as -10, so the two lie 20 degrees apart and not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0.0f, 10.0f, 0.0f), Quaternion::Euler(0.0f, 350.0f, 0.0f)), 20.0f,
                1e-2f);
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
}

// In either order the second turn has no effect, which makes the order visible: yaw cannot move
// down, and pitch cannot move right.
TEST(QuaternionTest, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
    const Vector3 v(1.0f, -2.0f, 0.5f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::AngleAxis(40.0f, {1.0f, 2.0f, -1.0f});
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q), Quaternion::AngleAxis(-40.0f, {1.0f, 2.0f, -1.0f})));
    const Vector3 v(3.0f, 1.0f, -2.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

TEST(QuaternionTest, ToAngleAxisRecoversAngleAndUnitAxis) {
    // (1, 2, 2) has length 3, so this is a unit vector. It goes in four times too long and has to
    // come back at length 1.
    const Vector3 axis = Vector3(1.0f, 2.0f, 2.0f) / 3.0f;
    float angle = 0.0f;
    Vector3 recovered;
    Quaternion::AngleAxis(75.0f, axis * 4.0f).ToAngleAxis(angle, recovered);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(recovered, axis));
    // A zero turn has no axis of its own, so right is the fixed answer.
    Quaternion::identity().ToAngleAxis(angle, recovered);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(recovered, Vector3::right()));
}

TEST(QuaternionTest, EqualityComparesRotations) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    // The equality operator asks whether two quaternions rotate alike, while Equals compares
    // components and therefore tells q from -q.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_FALSE(q.Equals(Quaternion(-q.x, -q.y, -q.z, -q.w)));
    EXPECT_FALSE(q == Quaternion::Euler(10.0f, 21.0f, 30.0f));
    // A zero quaternion and a zero axis cannot be scaled to length 1, so both fall back to the
    // identity.
    EXPECT_TRUE(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 0.0f}).Equals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::AngleAxis(30.0f, Vector3::zero()).Equals(Quaternion::identity()));
}

}  // namespace
}  // namespace engine
