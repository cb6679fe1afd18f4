/*
 * Exercises the float and integer vector types: arithmetic, angles, projections, motion helpers,
 * rounding, indexing and the conversions between dimensions. Inputs are mostly small numbers with
 * results that can be worked out by hand, such as 3-4-5 triangles. Equals is used where a result
 * must be exact and Near where rounding is expected. The SmoothDamp tests are the only ones that
 * run a loop over time, feeding each result and velocity into the next step.
 */
#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector3Test, Arithmetic) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(4.0f, -5.0f, 6.0f);
    EXPECT_TRUE((a + b).Equals({5.0f, -3.0f, 9.0f}));
    EXPECT_TRUE((a - b).Equals({-3.0f, 7.0f, -3.0f}));
    EXPECT_TRUE((-a).Equals({-1.0f, -2.0f, -3.0f}));
    EXPECT_TRUE((a * 2.0f).Equals({2.0f, 4.0f, 6.0f}));
    EXPECT_TRUE((0.5f * a).Equals({0.5f, 1.0f, 1.5f}));
    EXPECT_TRUE((b / 2.0f).Equals({2.0f, -2.5f, 3.0f}));
    EXPECT_TRUE(Vector3::Scale(a, b).Equals({4.0f, -10.0f, 18.0f}));
    EXPECT_EQ(Vector3::Dot(a, b), 4.0f - 10.0f + 18.0f);
    EXPECT_TRUE(Vector3::Min(a, b).Equals({1.0f, -5.0f, 3.0f}));
    EXPECT_TRUE(Vector3::Max(a, b).Equals({4.0f, 2.0f, 6.0f}));
}

// The equality operator accepts a distance of about 0.000005 and rejects 0.00002, so its tolerance
// lies between the two. Equals has no tolerance and already rejects the smaller difference.
TEST(Vector3Test, EqualityToleratesTinyDistances) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(a == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(a.Equals(Vector3(1.0f, 2.0f, 3.000005f)));
    EXPECT_FALSE(a == Vector3(1.0f, 2.0f, 3.00002f));
    EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.00002f));
}

// The axes cycle as right, up, forward: the product of two neighbours in that order gives the
// third, and swapping the operands flips the sign.
TEST(Vector3Test, CrossIsLeftHanded) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back()));
}

TEST(Vector3Test, MagnitudeAndNormalize) {
    Vector3 v(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(v.SqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near(v.Normalized(), {0.6f, 0.8f, 0.0f}));
    v.Normalize();
    EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-6f);
    // Too short to have a reliable direction, so it normalises to exactly zero and not to right.
    EXPECT_TRUE(Vector3(1e-6f, 0.0f, 0.0f).Normalized().Equals(Vector3::zero()));
    EXPECT_EQ(Vector3::Distance({1.0f, 2.0f, 3.0f}, {4.0f, 6.0f, 3.0f}), 5.0f);
}

TEST(Vector3Test, AngleIsUnsignedDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 0.0f}), 45.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Geometrically this is a right angle, but the vector is so short that it has to be treated
    // like a zero vector.
    EXPECT_EQ(Vector3::Angle({1e-16f, 0.0f, 0.0f}, Vector3::up()), 0.0f);
}

TEST(Vector3Test, SignedAngleTakesSignFromAxis) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float expected;
    };
    // The sign tells whether the cross product of from and to leans towards the axis. Forward to
    // right gives up, so the axis up yields +90 and the axis down yields -90.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90.0f},
        {Vector3::right(), Vector3::back(), Vector3::up(), 90.0f},
        {Vector3::up(), Vector3::forward(), Vector3::right(), 90.0f},
        {Vector3::forward(), {1.0f, 0.0f, 1.0f}, Vector3::up(), 45.0f},
        {Vector3::forward(), {-1.0f, 0.0f, 1.0f}, Vector3::up(), -45.0f},
        // The axis only needs to lean the right way; it need not be perpendicular.
        {Vector3::forward(), Vector3::right(), {0.3f, 1.0f, 0.2f}, 90.0f},
        // Parallel vectors have no turning direction: the sign defaults to positive.
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f);
    }
}

TEST(Vector3Test, ProjectionsAndReflection) {
    // The target need not have unit length: the dot product 6 over the squared length 4 gives 1.5,
    // and 1.5 * 2 = 3.
    EXPECT_TRUE(Near(Vector3::Project({3.0f, 4.0f, 0.0f}, {2.0f, 0.0f, 0.0f}), {3.0f, 0.0f, 0.0f}));
    // Projecting onto a zero vector would divide by a squared length of zero, so the result is
    // defined as zero.
    EXPECT_TRUE(Vector3::Project({3.0f, 4.0f, 0.0f}, Vector3::zero()).Equals(Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3.0f, 4.0f, 5.0f}, {0.0f, 2.0f, 0.0f}), {3.0f, 0.0f, 5.0f}));
    // The dot product with the normal is -1, so twice the normal is added: (1, -1, 0) + (0, 2, 0).
    EXPECT_TRUE(Near(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up()), {1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 2.5f), {1.5f, 2.0f, 0.0f}));
    EXPECT_TRUE(Vector3::ClampMagnitude({1.0f, 0.0f, 0.0f}, 2.5f).Equals({1.0f, 0.0f, 0.0f}));
}

TEST(Vector3Test, LerpAndMoveTowards) {
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(10.0f, 0.0f, -4.0f);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), {2.5f, 0.0f, -1.0f}));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), {20.0f, 0.0f, -8.0f}));
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, {10.0f, 0.0f, 0.0f}, 3.0f), {3.0f, 0.0f, 0.0f}));
    // The distance is about 10.8, so a step of 100 overshoots and must return the target itself,
    // with no rounding left over.
    EXPECT_TRUE(Vector3::MoveTowards(a, b, 100.0f).Equals(b));
}

TEST(Vector3Test, SmoothDampConvergesAndRespectsMaxSpeed) {
    const Vector3 target(6.0f, -8.0f, 0.0f);
    const float maxSpeed = 3.0f;
    const float dt = 0.02f;
    // Both vectors live outside the loop because the motion is stateful: the velocity handed in
    // has to be the one left by the previous step.
    Vector3 current;
    Vector3 velocity;
    for (int i = 0; i < 1000; ++i) {
        const Vector3 next = Vector3::SmoothDamp(current, target, velocity, 0.25f, maxSpeed, dt);
        // At speed 3 a step covers at most 0.06. The factor 1.001 leaves room for rounding in the
        // distance and the division.
        ASSERT_LE(Vector3::Distance(next, current) / dt, maxSpeed * 1.001f) << "step " << i;
        current = next;
    }
    // The start is 10 units away, which takes at least 3.3 seconds at top speed; 1000 steps of
    // 0.02 give 20 seconds.
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(Vector3Test, IndexingAndBounds) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    v[1] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    // Indexing is checked at both ends and throws, where an unchecked access would read outside
    // the vector.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
}

TEST(Vector3Test, ConvertsToAndFromVector2) {
    const Vector3 fromTwo = Vector2(1.0f, 2.0f);
    EXPECT_TRUE(fromTwo.Equals({1.0f, 2.0f, 0.0f}));
    // Going down a dimension silently drops z, without dividing or projecting.
    const Vector2 fromThree = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(fromThree.Equals({1.0f, 2.0f}));
}

TEST(Vector2Test, AnglesAndHelpers) {
    // In 2D there is no axis argument: a counter-clockwise turn counts as positive, so right to up
    // is +90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1.0f, 1.0f}, {0.0f, 2.0f}), 45.0f, 1e-4f);
    // Perpendicular turns its input by a quarter counter-clockwise and keeps the length: (x, y)
    // becomes (-y, x).
    EXPECT_TRUE(Vector2::Perpendicular({2.0f, 1.0f}).Equals({-1.0f, 2.0f}));
    EXPECT_TRUE(Near(Vector2::Reflect({1.0f, -2.0f}, Vector2::up()), {1.0f, 2.0f}));
    EXPECT_TRUE(Near(Vector2(3.0f, 4.0f).Normalized(), {0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0.0f, 0.0f}, {0.0f, 10.0f}, 4.0f), {0.0f, 4.0f}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({0.0f, 10.0f}, 1.0f), {0.0f, 1.0f}));
}

TEST(Vector2Test, SmoothDampConverges) {
    Vector2 current(0.0f, 0.0f);
    Vector2 velocity;
    // An infinite speed limit leaves only the smoothing time in control, and 10 simulated seconds
    // are 50 times that.
    for (int i = 0; i < 500; ++i)
        current = Vector2::SmoothDamp(current, {1.0f, 2.0f}, velocity, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(current, {1.0f, 2.0f}, 1e-4f));
}

TEST(Vector4Test, ArithmeticAndConversions) {
    const Vector4 v(1.0f, 2.0f, 2.0f, 4.0f);
    EXPECT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(Vector4::Dot(v, {1.0f, 1.0f, 1.0f, 1.0f}), 9.0f);
    // The added w is 0, so the result acts as a direction and not as a point when used in
    // homogeneous coordinates.
    EXPECT_TRUE(Vector4(Vector3(1.0f, 2.0f, 3.0f)).Equals({1.0f, 2.0f, 3.0f, 0.0f}));
    const Vector3 dropped = v;
    EXPECT_TRUE(dropped.Equals({1.0f, 2.0f, 2.0f}));
    const Vector2 flat = v;
    EXPECT_TRUE(flat.Equals({1.0f, 2.0f}));
    EXPECT_TRUE((v * 2.0f - v).Equals(v));
    // The dot product is 8 and the squared length 4, so the target is scaled by 2 to (0, 0, 0, 4).
    EXPECT_TRUE(Vector4::Project(v, {0.0f, 0.0f, 0.0f, 2.0f}).Equals({0.0f, 0.0f, 0.0f, 4.0f}));
    EXPECT_THROW(v[4], std::out_of_range);
}

TEST(VectorIntTest, IntegerArithmeticAndRounding) {
    const Vector2Int a(3, -4);
    EXPECT_EQ(a + Vector2Int(1, 1), Vector2Int(4, -3));
    EXPECT_EQ(a * 2, Vector2Int(6, -8));
    // Division works per component and truncates towards zero, so 3 / 2 is 1.
    EXPECT_EQ(a / 2, Vector2Int(1, -2));
    EXPECT_EQ(a.SqrMagnitude(), 25);
    EXPECT_EQ(a.Magnitude(), 5.0f);
    // Halves round to the nearest even number: 0.5 goes down to 0 and 1.5 up to 2.
    EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), Vector2Int(0, 2));
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt({-0.5f, 1.5f}), Vector2Int(0, 2));
    const Vector2 asFloat = a;
    EXPECT_TRUE(asFloat.Equals({3.0f, -4.0f}));

    Vector3Int b(1, 2, 3);
    // Each component is limited on its own: 1 stays, 2 is cut to 1 and 3 is cut to 2.
    b.Clamp({0, 0, 0}, {2, 1, 2});
    EXPECT_EQ(b, Vector3Int(1, 1, 2));
    EXPECT_EQ(Vector3Int(Vector2Int(5, 6)), Vector3Int(5, 6, 0));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(5, 6, 7)), Vector2Int(5, 6));
    EXPECT_EQ(Vector3Int::RoundToInt({2.5f, -2.5f, 2.6f}), Vector3Int(2, -2, 3));
    const Vector3 asFloat3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(asFloat3.Equals({1.0f, 2.0f, 3.0f}));
    EXPECT_THROW(b[3], std::out_of_range);
}

}  // namespace
}  // namespace engine
