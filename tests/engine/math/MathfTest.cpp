/*
 * Checks the scalar helpers in Mathf: wrapping, angles, rounding, interpolation, damping, powers
 * of two and colour-space conversion. Most tests are tables or single calls with values worked out
 * by hand. The SmoothDamp tests instead simulate many frames, feeding the result and the velocity,
 * which is passed by reference, back into the next call. Exact comparison is used where the result
 * must be exact, and a tolerance where rounding is expected.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Shared by the Repeat and PingPong tables, which take the same inputs.
struct WrapCase {
    float t;
    float length;
    float expected;
};

TEST(MathfTest, RepeatWrapsIntoRangeIncludingNegatives) {
    // The result lies in [0, length): 6 wraps to 0, not 3, and -0.5 becomes 2.5, where a plain
    // remainder would keep the negative sign.
    const WrapCase cases[] = {
        {3.5f, 3.0f, 0.5f},  {-0.5f, 3.0f, 2.5f},  {6.0f, 3.0f, 0.0f},
        {-3.0f, 3.0f, 0.0f}, {7.25f, 2.0f, 1.25f}, {0.0f, 5.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-6f) << "t = " << c.t;
    }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    // The motion has a period of twice the length: 5.5 - 4 = 1.5 on the way up, and 3 is reflected
    // to 4 - 3 = 1. Negative times mirror positive ones.
    const WrapCase cases[] = {
        {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f},  {2.0f, 2.0f, 2.0f},  {3.0f, 2.0f, 1.0f},  {4.0f, 2.0f, 0.0f},
        {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f}, {-2.0f, 2.0f, 2.0f}, {-3.5f, 2.0f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-6f) << "t = " << c.t;
    }
}

TEST(MathfTest, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // Results lie in (-180, 180], so a half turn gives +180 whichever way it is written. Whole
    // turns drop out: -45 - 720 = -765, and adding 720 leaves -45.
    const Case cases[] = {
        {0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f},  {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {-30.0f, 30.0f, 60.0f},  {720.0f, -45.0f, -45.0f},
        {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {-170.0f, 170.0f, -20.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathfTest, RoundHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Near 1e6 a float still represents
    // .5 exactly, so the last row is a true tie as well.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49f, 0},
        {0.51f, 1},
        {-0.51f, -1},
        {2.0f, 2},
        {-7.0f, -7},
        {1e6f + 0.5f, 1000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
}

TEST(MathfTest, FloorAndCeilRoundTowardInfinities) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
    // Toward positive infinity, -0.5 goes to 0, while the floor above goes to -1.
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.1f), 2);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, EpsilonIsSmallestPositiveFloat) {
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of the smallest subnormal can't be represented and rounds to zero. This needs subnormal
    // support to be switched on.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
    EXPECT_NEAR(180.0f * Mathf::Deg2Rad, Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180.0f, 1e-4f);
}

TEST(MathfTest, LerpsClampOrNot) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
}

TEST(MathfTest, AngleHelpersTakeTheShortWay) {
    // The short way from 350 to 10 is +20, so halfway is 360. The result isn't wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 30 exceeds the 20 remaining, so the target itself comes back as 10, not as 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
}

TEST(MathfTest, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
}

TEST(MathfTest, ClampAndMinMaxOfLists) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, -1, 7, 2}), 7);
    // Empty lists give 0. The type is spelled out because empty braces carry no element type.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(MathfTest, SmoothStepIsHermite) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    // The third argument is a fraction from 0 to 1, not a position between the first two, so 3 is
    // clamped to 1 and gives the end value.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    // 500 steps of 0.02 make 10 seconds, over thirty times the smoothing time of 0.3, which leaves
    // ample time to settle.
    for (int i = 0; i < 500; ++i) {
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(current, 10.0f);
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathfTest, SmoothDampFirstStepMatchesFormula) {
    // omega = 2 / 0.5 = 4, x = 0.4, exp = 1 / (1 + 0.4 + 0.0768 + 0.01504) = 1 / 1.49184;
    // change = -10, temp = -4, velocity = 16 / 1.49184, output = 10 - 14 / 1.49184.
    float velocity = 0.0f;
    const float output = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(output, 10.0f - 14.0f / 1.49184f, 1e-4f);
    EXPECT_NEAR(velocity, 16.0f / 1.49184f, 1e-4f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    const float maxSpeed = 2.0f;
    const float dt = 0.02f;
    float current = 0.0f;
    float velocity = 0.0f;
    // At 2 units per second the distance of 10 takes at least 5 seconds; these steps cover 20.
    for (int i = 0; i < 1000; ++i) {
        const float next = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, maxSpeed, dt);
        // The small factor absorbs rounding in the subtraction and division, which could push a
        // step at full speed just over the limit.
        ASSERT_LE((next - current) / dt, maxSpeed * 1.001f) << "step " << i;
        current = next;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
}

TEST(MathfTest, SmoothDampWithZeroDeltaTimeHoldsStill) {
    float velocity = 3.0f;
    // No time passes, so the value stays put despite a velocity of 3.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    // Starting on the target is the delicate case: a velocity derived as distance over time would
    // be 0 / 0, which is NaN.
    float atTarget = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, atTarget, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_FALSE(std::isnan(atTarget));
}

TEST(MathfTest, SmoothDampAngleCrossesZero) {
    // The target 10 lies 20 degrees ahead of 350, so the value settles at the equivalent angle
    // 370.
    float current = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 500; ++i)
        current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
    // Approached through 360, not back down through 180.
    EXPECT_NEAR(current, 370.0f, 1e-2f);
    EXPECT_GT(velocity, -1e-3f);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowed difference grows with the operands: 0.5 is negligible beside 1e6, while 1e-5
    // beside 1 isn't.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    // Near zero the allowance shrinks to a few multiples of Epsilon, and 1e-40 is tens of
    // thousands of times larger than that constant.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Ties for the closest power go up: 6 lies midway between 4 and 8 and gives 8, while 11 is
    // nearer to 8 than to 16. Zero and negative values aren't powers and give 0.
    const Case cases[] = {
        {0, false, 0, 0},   {1, true, 1, 1},           {2, true, 2, 2},     {3, false, 4, 4},
        {5, false, 8, 4},   {6, false, 8, 8},          {12, false, 16, 16}, {11, false, 16, 8},
        {64, true, 64, 64}, {1000, false, 1024, 1024}, {-4, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(MathfTest, GammaConversionsAreInverse) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // Values this small fall on the straight part of the sRGB curve, a plain division by 12.92,
    // not on the power part.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.02f), 0.02f / 12.92f, 1e-7f);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(Mathf::LinearToGammaSpace(0.0f), 0.0f);
}

TEST(MathfTest, TrigonometryIsInRadians) {
    EXPECT_NEAR(Mathf::Sin(Mathf::PI / 6.0f), 0.5f, 1e-6f);
    // The arguments are y, then x, so (1, -1) lies in the second quadrant, at 135 degrees.
    EXPECT_NEAR(Mathf::Atan2(1.0f, -1.0f), 0.75f * Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::Log(8.0f, 2.0f), 3.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
