/*
 * Checks AnimationCurve in three areas: evaluating cubic Hermite segments, wrapping times outside
 * the key range, and editing the key list. Evaluation tests build a curve and pass pairs of time
 * and value to ExpectSamples, which compares them with Evaluate. The wrap tests share a fixture
 * that gtest constructs anew for each test, so modes set in one can't leak into another. Editing
 * tests check returned indices together with the resulting order, since an index is a key's rank
 * by time and can change when another key is added, moved or removed.
 */
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

struct Sample {
    float time;
    float expected;
};

// The checks are non-fatal, so one bad sample doesn't hide the others, and the failing time is
// printed.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const auto& s : samples) {
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "t = " << s.time;
    }
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // One key forms no segment, so its slopes of 3 must not extrapolate on either side.
    const AnimationCurve single{Keyframe(2.0f, 7.0f, 3.0f, 3.0f)};
    ExpectSamples(single, {{-10.0f, 7.0f}, {2.0f, 7.0f}, {50.0f, 7.0f}});
}

TEST(AnimationCurveTest, FlatTangentsGiveHermiteEase) {
    // h01(s) = 3s^2 - 2s^3 when both values and tangents are 0 except p1 = 1.
    const AnimationCurve curve{Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
    // At s = 0.25 the formula gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    ExpectSamples(curve, {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}});
}

// Tangents are slopes per unit of time, so they must be multiplied by dt before blending. Without
// that factor the sample at s = 0.5 would be 4.5, not 5.
TEST(AnimationCurveTest, TangentsAreScaledBySegmentLength) {
    // dt = 2, p0 = 2, m0 = 4, p1 = 6, m1 = 0.
    // s = 0.5: 0.5 * 2 + 0.125 * 2 * 4 + 0.5 * 6 = 5.
    // s = 0.25: 0.84375 * 2 + 0.140625 * 2 * 4 + 0.15625 * 6 = 3.75.
    const AnimationCurve curve{Keyframe(1.0f, 2.0f, 0.0f, 4.0f), Keyframe(3.0f, 6.0f, 0.0f, 0.0f)};
    ExpectSamples(curve, {{2.0f, 5.0f}, {1.5f, 3.75f}, {3.0f, 6.0f}});
}

TEST(AnimationCurveTest, PicksTheSegmentAroundTime) {
    // The keys are passed out of time order to show that the constructor sorts them.
    AnimationCurve curve{Keyframe(2.0f, 10.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[2].time, 2.0f);
    // Second segment from 1 to 10 with flat tangents at s = 0.25.
    ExpectSamples(curve, {{1.0f, 1.0f}, {1.25f, 1.0f + 9.0f * 0.15625f}, {0.5f, 0.5f}});
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    // Only the first segment steps: it holds 1 up to, but not including, time 1. The second has
    // flat tangents, so its midpoint is 5 + 4 * 0.5 = 7.
    const AnimationCurve outStep{Keyframe(0.0f, 1.0f, 0.0f, Inf), Keyframe(1.0f, 5.0f), Keyframe(2.0f, 9.0f)};
    ExpectSamples(outStep, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}, {1.5f, 7.0f}});
    // An infinite incoming tangent on the later key is enough for a step, and its sign doesn't
    // matter.
    const AnimationCurve inStep{Keyframe(0.0f, 1.0f), Keyframe(1.0f, 5.0f, -Inf, 0.0f)};
    ExpectSamples(inStep, {{0.5f, 1.0f}, {1.0f, 5.0f}});
}

TEST(AnimationCurveTest, LinearEaseInOutAndConstantFactories) {
    ExpectSamples(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), {{0.5f, 2.5f}, {1.0f, 5.0f}, {1.9f, 9.5f}});
    ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), {{0.25f, 0.15625f}, {0.5f, 0.5f}});
    ExpectSamples(AnimationCurve::Constant(0.0f, 1.0f, 3.0f), {{-1.0f, 3.0f}, {0.3f, 3.0f}, {4.0f, 3.0f}});
    // Equal start and end times collapse to one key, as two keys can't share a time.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 4.0f, 1.0f, 8.0f).length(), 1);
}

// The range is 2 long, so Loop repeats every 2 units and PingPong every 4.
class WrapModeTest : public ::testing::Test {
protected:
    // A straight line from (1, 0) to (3, 10): value = 5 * (t - 1) inside the range.
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
};

TEST_F(WrapModeTest, ClampHoldsTheEndValuesByDefault) {
    EXPECT_EQ(curve.preWrapMode, WrapMode::ClampForever);
    EXPECT_EQ(curve.postWrapMode, WrapMode::ClampForever);
    ExpectSamples(curve, {{0.0f, 0.0f}, {-100.0f, 0.0f}, {4.0f, 10.0f}, {100.0f, 10.0f}});
    // Clamp has to give the same values as the default ClampForever.
    curve.preWrapMode = WrapMode::Clamp;
    curve.postWrapMode = WrapMode::Clamp;
    ExpectSamples(curve, {{0.0f, 0.0f}, {4.0f, 10.0f}});
}

TEST_F(WrapModeTest, LoopRepeatsTheRangeOnBothSides) {
    curve.preWrapMode = WrapMode::Loop;
    curve.postWrapMode = WrapMode::Loop;
    // Whole periods of 2 are added or removed: -2.5 becomes 1.5, giving 5 * 0.5 = 2.5.
    ExpectSamples(curve, {{0.0f, 5.0f}, {-0.5f, 2.5f}, {-2.5f, 2.5f}, {3.5f, 2.5f}, {4.0f, 5.0f}, {7.5f, 2.5f}});
}

TEST_F(WrapModeTest, PingPongMirrorsOnBothSides) {
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::PingPong;
    // Time -1.5 is 2.5 before the start; folding that at 2 leaves 1.5, so the curve is read at 2.5
    // and gives 7.5.
    ExpectSamples(curve, {{0.5f, 2.5f}, {0.0f, 5.0f}, {-1.5f, 7.5f}, {3.5f, 7.5f}, {5.5f, 2.5f}, {6.5f, 7.5f}});
}

TEST_F(WrapModeTest, PreAndPostModesAreIndependent) {
    curve.preWrapMode = WrapMode::Loop;
    curve.postWrapMode = WrapMode::PingPong;
    // The values tell the modes apart: PingPong would give 2.5 at time 0.5, and Loop would give
    // 2.5 at 3.5.
    ExpectSamples(curve, {{0.5f, 7.5f}, {3.5f, 7.5f}, {3.0f, 10.0f}});
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::Clamp;
    ExpectSamples(curve, {{0.5f, 2.5f}, {3.5f, 10.0f}});
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndRejectsDuplicateTimes) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 1);
    // Landing between times 1 and 3 gives index 1 and pushes the later key to index 2.
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 20.0f)), 1);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 4);
    // The key at time 2 must still hold 20, so the rejected 99 didn't overwrite it.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve[i].value, 10.0f * static_cast<float>(i));
}

TEST(AnimationCurveTest, MoveAndRemoveKeys) {
    AnimationCurve curve{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 2.0f)};
    // Moving the first key to time 5 makes it last, leaving the times 1, 2, 5.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5.0f, 7.0f)), 2);
    EXPECT_EQ(curve[2].value, 7.0f);
    EXPECT_EQ(curve[0].time, 1.0f);
    // Another key already holds time 2, so the move returns -1 and changes nothing.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 0.0f)), -1);
    EXPECT_EQ(curve[0].time, 1.0f);
    // A key may keep its own time; only a clash with a different key is refused.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2.0f, 3.0f)), 1);
    EXPECT_EQ(curve[1].value, 3.0f);
    curve.RemoveKey(1);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].time, 5.0f);
    EXPECT_THROW(curve.RemoveKey(2), std::out_of_range);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), std::out_of_range);
    EXPECT_THROW(curve[5], std::out_of_range);
}

TEST(AnimationCurveTest, SmoothTangentsUsesNeighbourSlopes) {
    // Incoming slope 2, outgoing slope 0.
    struct Case {
        float weight;
        float tangent;
    };
    // The weight blends the slopes as 2 * (1 - w) / 2 + 0 * (1 + w) / 2, so 0.5 gives 2 * 0.25 =
    // 0.5.
    const Case cases[] = {{0.0f, 1.0f}, {-1.0f, 2.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        AnimationCurve curve{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 2.0f), Keyframe(3.0f, 2.0f)};
        curve.SmoothTangents(1, c.weight);
        EXPECT_FLOAT_EQ(curve[1].inTangent, c.tangent);
        EXPECT_FLOAT_EQ(curve[1].outTangent, c.tangent);
    }
    AnimationCurve ends{Keyframe(0.0f, 0.0f), Keyframe(2.0f, 4.0f)};
    ends.SmoothTangents(0, 0.0f);
    // An end key has one neighbour, so its tangent is that single slope, 4 / 2.
    EXPECT_FLOAT_EQ(ends[0].outTangent, 2.0f);
}

}  // namespace
}  // namespace engine
