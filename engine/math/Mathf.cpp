/*
 * Scalar maths for floats and ints, with no state of its own: the velocity that the damping
 * functions need between calls belongs to the caller. Angle functions reduce a difference with
 * Repeat to one turn, then shift it so that the shorter way round is taken, and hand the rest to
 * plain interpolation or stepping. Their results continue from the starting angle and are not
 * wrapped back into one turn. Range limits go through Clamp, which lets NaN pass.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::Abs(float value) { return std::fabs(value); }
// The lowest int has no positive counterpart, so value must be above it.
int Mathf::Abs(int value) { return value < 0 ? -value : value; }
// A NaN in either argument makes the comparison false, so b is returned.
float Mathf::Min(float a, float b) { return a < b ? a : b; }
int Mathf::Min(int a, int b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
int Mathf::Max(int a, int b) { return a > b ? a : b; }

// std::min needs at least one element, hence the test for an empty list.
float Mathf::Min(std::initializer_list<float> values) { return values.size() == 0 ? 0.0f : std::min(values); }

int Mathf::Min(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::min(values); }

float Mathf::Max(std::initializer_list<float> values) { return values.size() == 0 ? 0.0f : std::max(values); }

int Mathf::Max(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::max(values); }

// NaN fails the comparison and gives -1.
float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Also works for a falling range: with a = 10, b = 0 and value = 2.5 it gives -7.5 / -10 = 0.75.
// The equality test prevents a division by zero.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// From 350 to 10 the wrapped difference is 20, so t = 0.5 gives 360 rather than 0.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// A negative maxDelta fails the distance test and moves current away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target as the caller wrote it, not current + delta. From 350 to 10, a step of 30
    // gives 10, while a step of 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// From 10 to 350 the difference wraps to 340 and becomes -20. Exactly 180 stays positive.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A smooth time of 0 would divide by zero; the tiny floor makes it snap instead.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate enough for the usual frame times.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Kept because target is moved next, while the overshoot test needs the real one.
    const float originalTarget = target;
    // Limits speed by limiting the distance the spring sees. With maxSpeed 10 and smoothTime 0.5,
    // going from 0 to 100 uses a temporary target of 5.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    // Part of the exact solution of a critically damped spring. It needs the old velocity, so it
    // must be computed before currentVelocity is overwritten.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Never pass the real target: a spring that overshoots would oscillate.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Clearing the velocity as well keeps the next call from starting with leftover motion.
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves target to the equivalent angle nearest current, for example 10 to 370 when current is
    // 350, so the plain spring goes the short way.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// floor rounds down, so Repeat(-30, 360) gives 330. The clamp catches rounding errors at the ends.
// A length of 0 yields NaN.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// With length 3, t = 4 gives 3 - 1 = 2, already on the way back.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    // The Epsilon term keeps the tolerance above zero near 0; without it, 0 and 0 would fail the
    // strict comparison.
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float value) {
    // Written out rather than std::nearbyint so the result does not depend on
    // the floating-point environment's rounding mode.
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // An exact half picks the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// The rounded value must fit in an int, as the cast is undefined otherwise; the floor and ceiling
// versions share this rule.
int Mathf::RoundToInt(float value) { return static_cast<int>(Round(value)); }
float Mathf::Floor(float value) { return std::floor(value); }
// A cast alone would truncate toward zero, turning -0.5 into 0 instead of -1.
int Mathf::FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
float Mathf::Ceil(float value) { return std::ceil(value); }
int Mathf::CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

float Mathf::Sqrt(float value) { return std::sqrt(value); }
float Mathf::Pow(float value, float power) { return std::pow(value, power); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float value) { return std::log(value); }
float Mathf::Log(float value, float base) { return std::log(value) / std::log(base); }
float Mathf::Log10(float value) { return std::log10(value); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Tan(float radians) { return std::tan(radians); }
float Mathf::Asin(float value) { return std::asin(value); }
float Mathf::Acos(float value) { return std::acos(value); }
float Mathf::Atan(float value) { return std::atan(value); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

// value & (value - 1) clears the lowest set bit, leaving 0 when there was just one. Zero would
// pass that test, so it is excluded first.
bool Mathf::IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Subtracting 1 first makes an exact power map to itself: 8 becomes 7, then 8 again, while 9
    // becomes 8, fills to 15 and gives 16.
    auto v = static_cast<unsigned>(value) - 1u;
    // The shifts copy the highest set bit into all lower positions, so adding 1 carries to the
    // next power.
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // For 5 the distances to 4 and 8 are 1 and 3, giving 4; for 6 they tie and 8 wins. For 1,
    // previous is 0 but next matches exactly.
    return (value - previous < next - value) ? previous : next;
}

// The linear part near black also takes negative input, so pow is not given a negative base. The
// limits of the two functions correspond (0.04045 / 12.92 is about 0.0031308), which makes them
// inverses up to rounding.
float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
