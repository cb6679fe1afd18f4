/*
 * Turns a curve id and a progress value into an eased progress value, using closed-form formulas
 * and no stored state. Progress is clamped once at the start, and a switch then picks the formula,
 * so the formulas may assume t lies in [0, 1]. Quad to quint curves share three power helpers, and
 * the three bounce curves are built by mirroring or joining one bounce function. The overload with
 * from and to maps the result onto a range.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float Pi = Mathf::PI;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Recentres t on the arc's lowest point. For t = 0.5 the offset is about -0.045, giving
        // 0.015625 + 0.75 = 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last arc is centred at 2.625 / d and climbs back to 1 at t = 1, because 0.125 squared +
    // 0.984375 = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Power curves share one shape: t^n in, mirrored out, and both halves joined for in-out.
float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// The in curve turned by half a turn: for t = 0.5 and n = 3 it gives 1 - 0.125 = 0.875.
float OutPower(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
// Each half runs at double speed and half height, and both give 0.5 at the middle. With n = 2, t =
// 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, static_cast<float>(n))
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(n));
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Must come first: the circular curves take square roots and Spring raises 1 - t to a
    // fractional power, which would give NaN for t outside the range. It also lets the exact tests
    // against 0 and 1 below catch out-of-range input.
    t = Mathf::Clamp01(t);
    // Elastic: amplitude 1, period 0.3 (0.45 for in-out), phase shift period / 4.
    constexpr float elasticPhase = 2.0f * Pi / 0.3f;
    constexpr float elasticInOutPhase = 2.0f * Pi / 0.45f;
    constexpr float s = BackOvershoot;
    // The in-out curve halves the height of each half, which would halve the overshoot too. The
    // factor raises s to about 2.59, so the dip of about 0.2 is halved to roughly the 0.1 of
    // InBack.
    constexpr float sInOut = BackOvershoot * 1.525f;

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);

        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Pi * t) - 1.0f);

        // The textbook exponential curves miss their ends by 2^-10; pin them.
        case Ease::InExpo:
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            // Both halves meet at 0.5, where the exponent is 0. At t = 0.25 the first gives 0.5 *
            // 2^-5 = 0.015625.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);

        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);

        case Ease::Spring:
            // The sine speeds up as t grows while the power of 1 - t fades it out. The last factor
            // lifts the early part and is 1 at t = 1, so the curve ends on 1.
            return (std::sin(t * Pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));

        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // OutBounce(0) is 0, so the halves join at 0.5.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));

        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63: this is the pull back before the
            // move.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((sInOut + 1.0f) * u - sInOut));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((sInOut + 1.0f) * u + sInOut) + 2.0f);
        }

        case Ease::InElastic: {
            // Pinned because the decaying wave has not died out at t = 0, where the formula gives
            // about -0.0005.
            if (t == 0.0f || t == 1.0f) return t;
            const float u = t - 1.0f;
            // The shift of 0.075 is a quarter period, so at u = 0 the sine is -1 and the result is
            // 1.
            return -std::pow(2.0f, 10.0f * u) * std::sin((u - 0.075f) * elasticPhase);
        }
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * elasticPhase) + 1.0f;
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - 0.1125f) * elasticInOutPhase);
            // At u = 0 the wave is -1, so both branches give 0.5 and the halves join.
            return u < 0.0f ? -0.5f * std::pow(2.0f, 10.0f * u) * wave
                            : 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
    }
    // Reached when ease holds a value outside the enum, such as a stored int cast to it; the
    // result is then linear.
    return t;
}

// The result can leave the range between from and to for curves that overshoot. From 10 to 20 with
// OutQuad at t = 0.5 the factor is 0.75, giving 17.5.
float Easing::Evaluate(Ease ease, float from, float to, float t) { return from + (to - from) * Evaluate(ease, t); }

}  // namespace engine
