/*
 * Checks that the random generator is reproducible and that its samples respect their bounds.
 * Exact sequences and states are compared first, then ranges and geometric samples are drawn in
 * bulk from fixed seeds, so the statistical checks give the same result on each run. The static
 * functions share one generator, so a test that uses them calls InitState first and, where needed,
 * runs a separate Random with the same seed beside it.
 */
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

// Takes the generator by reference, so each call moves the caller's sequence on by count values.
std::vector<std::uint32_t> Draw(Random& rng, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(rng.NextUInt());
    return values;
}

TEST(RandomTest, SequenceIsFixedForASeed) {
    // Reference values from an independent implementation of the same generator.
    Random rng(1);
    // Seeding fills the four words by x * 1812433253 + 1 modulo 2^32, starting from the seed: 1
    // gives 1812433254, which gives 1900727103.
    EXPECT_EQ(rng.SaveState(), (Random::State{1u, 1812433254u, 1900727103u, 3690981084u}));
    const std::vector<std::uint32_t> expected = {0xdbfff5aau, 0x8be31b0au, 0xacd72a7au, 0x883af03au, 0xac4c1632u};
    EXPECT_EQ(Draw(rng, 5), expected);
    Random other(12345);
    EXPECT_EQ(Draw(other, 3), (std::vector<std::uint32_t>{692788716u, 3673367756u, 558115199u}));
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto sequenceA = Draw(a, 100);
    EXPECT_EQ(sequenceA, Draw(b, 100));
    EXPECT_NE(sequenceA, Draw(c, 100));
}

TEST(RandomTest, StaticApiUsesTheSharedSeededGenerator) {
    Random::InitState(7);
    Random reference(7);
    // Both sides must draw in the same order. The state comparison after the loop also catches a
    // static call that consumes more or fewer values than its member counterpart.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::value(), reference.NextValue());
        EXPECT_EQ(Random::Range(-3, 9), reference.NextRange(-3, 9));
    }
    EXPECT_EQ(Random::GetState(), reference.SaveState());
}

TEST(RandomTest, StateCanBeSavedAndRestored) {
    Random::InitState(99);
    // One value is drawn first, so the saved state is not simply the freshly seeded one.
    Random::value();
    const Random::State saved = Random::GetState();
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0.0f, 100.0f));
    Random::SetState(saved);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<std::size_t>(i)]);

    Random stream(5);
    const Random::State streamState = stream.SaveState();
    const auto once = Draw(stream, 10);
    stream.RestoreState(streamState);
    EXPECT_EQ(Draw(stream, 10), once);
}

TEST(RandomTest, AllZeroStateIsReplaced) {
    Random rng(3);
    // A xorshift generator whose state is all zero would produce zeros for ever, so restoring one
    // is expected to give the state of seed 0 instead.
    rng.RestoreState({});
    EXPECT_EQ(rng.SaveState(), Random(0).SaveState());
    EXPECT_NE(rng.NextUInt() | rng.NextUInt(), 0u);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // States whose next output has all 23 low bits clear or set: value() is exactly 0 or 1.
    Random rng(0);
    // The two middle words keep the state from being all zero, which would get it replaced.
    rng.RestoreState({0u, 1u, 1u, 0u});
    EXPECT_EQ(rng.NextRange(2.5f, 7.25f), 2.5f);
    // With a first word of 0 the next output is w ^ (w >> 19), where w is the last word: 0x7FFFF0
    // ^ 0xF = 0x7FFFFF, all 23 bits set.
    rng.RestoreState({0u, 1u, 1u, 0x7FFFF0u});
    EXPECT_EQ(rng.NextRange(2.5f, 7.25f), 7.25f);
    // The state is restored again because the range call above has already used up this output.
    rng.RestoreState({0u, 1u, 1u, 0x7FFFF0u});
    EXPECT_EQ(rng.NextValue(), 1.0f);
}

TEST(RandomTest, FloatRangeStaysWithinBounds) {
    struct Case {
        float a;
        float b;
    };
    // The third pair has its bounds reversed. The last is only about a dozen float steps wide, so
    // rounding in the interpolation could easily step outside it.
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {10.0f, -2.0f}, {0.1f, 0.1000001f}};
    Random rng(2024);
    for (const auto& c : cases) {
        const float lo = c.a < c.b ? c.a : c.b;
        const float hi = c.a < c.b ? c.b : c.a;
        float seenMin = hi;
        float seenMax = lo;
        for (int i = 0; i < 10000; ++i) {
            const float v = rng.NextRange(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenMin = v < seenMin ? v : seenMin;
            seenMax = v > seenMax ? v : seenMax;
        }
        EXPECT_LE(seenMin, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenMax, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(rng.NextRange(0.3f, 0.3f), 0.3f);
}

TEST(RandomTest, IntRangeExcludesTheUpperBound) {
    Random rng(11);
    int counts[10] = {};
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.NextRange(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    // 20000 draws over 10 values give 2000 each with a standard deviation of about 42, so 200
    // leaves almost five deviations of room.
    for (int count : counts) EXPECT_NEAR(count, 2000, 200);
    EXPECT_EQ(rng.NextRange(5, 5), 5);
}

TEST(RandomTest, IntRangeWithReversedBoundsCountsDownFromA) {
    Random rng(12);
    bool sawA = false;
    for (int i = 0; i < 5000; ++i) {
        // Reversed bounds still exclude the second argument, so the possible values are 10 down to
        // 1.
        const int v = rng.NextRange(10, 0);
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 10);
        sawA = sawA || v == 10;
    }
    EXPECT_TRUE(sawA);
}

TEST(RandomTest, IntRangeHandlesTheFullIntSpan) {
    Random rng(13);
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit in an int; computing it in signed arithmetic
        // would overflow.
        ASSERT_LT(rng.NextRange(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_GT(rng.NextRange(INT_MAX, INT_MIN), INT_MIN);
    }
}

TEST(RandomTest, GeometricSamplesHaveTheRightShape) {
    Random rng(77);
    Vector3 sphereSum;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(rng.NextInsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(rng.NextInsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
        const Vector3 onSphere = rng.NextOnUnitSphere();
        ASSERT_NEAR(onSphere.Magnitude(), 1.0f, 1e-5f);
        sphereSum += onSphere;
        const Quaternion q = rng.NextRotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform on the sphere: the mean direction is close to zero.
    EXPECT_LT((sphereSum / 5000.0f).Magnitude(), 0.05f);

    // The calls below must keep the same order on both sides, because each sample starts from the
    // state the previous one left.
    Random::InitState(77);
    Random same(77);
    EXPECT_TRUE(Random::insideUnitCircle().Equals(same.NextInsideUnitCircle()));
    EXPECT_TRUE(Random::onUnitSphere().Equals(same.NextOnUnitSphere()));
    EXPECT_TRUE(Random::insideUnitSphere().Equals(same.NextInsideUnitSphere()));
    EXPECT_TRUE(Random::rotation().Equals(same.NextRotation()));
}

}  // namespace
}  // namespace engine
