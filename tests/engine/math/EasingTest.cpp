/*
 * Checks Easing::Evaluate, which maps a time from 0 to 1 onto an eased fraction, or onto a given
 * start and end. Properties shared by many curves, such as fixed ends, mirrored pairs and a common
 * midpoint, are tested in loops, and a table of known values pins the actual shapes. The loop over
 * all curves casts integers to Ease, so it relies on the values running without gaps from 0.
 */
#include <gtest/gtest.h>
#include <utility>

#include "engine/math/Easing.h"

namespace engine {
namespace {

// One more than InOutElastic, the highest value pinned below. A new curve numbered beyond it is
// skipped by the end-point test until this count grows.
constexpr int EaseCount = 32;

Ease EaseAt(int value) { return static_cast<Ease>(value); }

// The tolerance is tight enough to matter for the exponential curves: 2^(10(t - 1)) is still about
// 0.00098 at t = 0, so the ends need exact handling.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < EaseCount; ++i) {
        EXPECT_NEAR(Easing::Evaluate(EaseAt(i), 0.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Easing::Evaluate(EaseAt(i), 1.0f), 1.0f, 1e-6f) << "ease " << i;
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves run the In curve at double speed and half height, so InOutQuad at 0.25 is 0.5 *
    // 0.5^2 = 0.125. Back and elastic curves leave the range 0 to 1 on purpose. OutBounce has a
    // sample on each of two arcs: 7.5625 * 0.2^2 = 0.3025 lies on the first.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::Spring, 0.5f, 1.0510158f},
        {Ease::Spring, 0.25f, 0.6633367f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EasingTest, InIsOutMirrored) {
    const std::pair<Ease, Ease> families[] = {
        {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InSine, Ease::OutSine},   {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
        {Ease::InElastic, Ease::OutElastic},
    };
    for (const auto& [in, out] : families) {
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // For InQuad at t = 0.25 this compares 0.0625 with 1 - 0.9375.
            EXPECT_NEAR(Easing::Evaluate(in, t), 1.0f - Easing::Evaluate(out, 1.0f - t), 1e-5f)
                << "ease " << static_cast<int>(in) << " at " << t;
        }
    }
}

// The two halves meet at t = 0.5, so an error in either half's scale or offset shows up as a wrong
// midpoint.
TEST(EasingTest, InOutCurvesPassThroughTheMiddle) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,  Ease::InOutSine,
                          Ease::InOutExpo, Ease::InOutCirc,  Ease::InOutBack,  Ease::InOutBounce, Ease::InOutElastic};
    for (Ease e : inOut) {
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f) << "ease " << static_cast<int>(e);
    }
}

TEST(EasingTest, TimeIsClampedAndRangeFormScales) {
    EXPECT_EQ(Easing::Evaluate(Ease::InQuad, 2.0f), 1.0f);
    // Time is clamped before the curve is applied, so even an overshooting curve returns exactly
    // its end value.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 10.0f, 20.0f, 0.5f), 12.5f);
    // The end may lie below the start: 5 + (-10) * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 5.0f, -5.0f, 0.25f), 2.5f);
}

// Pins the integers behind the names, so inserting or reordering enumerators in a way that shifts
// one of these fails here.
TEST(EasingTest, StoredNumbersStayFixed) {
    EXPECT_EQ(static_cast<int>(Ease::InQuad), 0);
    EXPECT_EQ(static_cast<int>(Ease::InOutCubic), 5);
    EXPECT_EQ(static_cast<int>(Ease::InSine), 12);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 21);
    EXPECT_EQ(static_cast<int>(Ease::Spring), 22);
    EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);
    EXPECT_EQ(static_cast<int>(Ease::InOutElastic), 31);
}

}  // namespace
}  // namespace engine
