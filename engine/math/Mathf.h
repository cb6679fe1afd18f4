#pragma once

#include <initializer_list>
#include <limits>

namespace engine {

/// Scalar helpers with the conventions gameplay code relies on: angles in
/// degrees where a function is about angles, trigonometry in radians like the
/// plain math functions, and lerps that clamp unless they say Unclamped.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float value);
    static int Abs(int value);
    static float Min(float a, float b);
    static int Min(int a, int b);
    /// 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    /// 0 for an empty list.
    static int Min(std::initializer_list<int> values);
    static float Max(float a, float b);
    static int Max(int a, int b);
    /// 0 for an empty list.
    static float Max(std::initializer_list<float> values);
    /// 0 for an empty list.
    static int Max(std::initializer_list<int> values);

    /// 1 for zero and positive values, -1 otherwise.
    static float Sign(float value);
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    /// Lerp in degrees that takes the shorter way round.
    static float LerpAngle(float a, float b, float t);
    /// Steps current toward target by at most maxDelta without overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards in degrees that takes the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// The shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);

    /// Critically damped spring toward target; currentVelocity carries state
    /// between calls. Pass Infinity as maxSpeed for no speed limit.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// SmoothDamp in degrees that takes the shorter way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    /// Hermite interpolation between from and to with t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);

    /// t wrapped into [0, length]; negative t wraps from the top.
    static float Repeat(float t, float length);
    /// t bounced back and forth between 0 and length.
    static float PingPong(float t, float length);
    /// Equality within a tolerance relative to the larger magnitude.
    static bool Approximately(float a, float b);

    /// Rounds to the nearest integer, halves to even.
    static float Round(float value);
    /// Rounds to the nearest integer, halves to even.
    static int RoundToInt(float value);
    static float Floor(float value);
    static int FloorToInt(float value);
    static float Ceil(float value);
    static int CeilToInt(float value);

    static float Sqrt(float value);
    static float Pow(float value, float power);
    static float Exp(float power);
    /// Natural logarithm.
    static float Log(float value);
    static float Log(float value, float base);
    static float Log10(float value);
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float value);
    static float Acos(float value);
    static float Atan(float value);
    static float Atan2(float y, float x);

    /// False for zero and negative values.
    static bool IsPowerOfTwo(int value);
    /// The smallest power of two >= value; 0 for values <= 0. Valid up to 2^30.
    static int NextPowerOfTwo(int value);
    /// The nearest power of two (the larger on a tie); 0 for values <= 0.
    static int ClosestPowerOfTwo(int value);
    /// sRGB transfer function, gamma-encoded to linear.
    static float GammaToLinearSpace(float value);
    /// sRGB transfer function, linear to gamma-encoded.
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
