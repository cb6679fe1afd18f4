#pragma once

namespace engine {

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time);
/// an infinite tangent makes the segment it bounds a step.
class Keyframe {
public:
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key from the left.
    float inTangent = 0.0f;
    /// Slope leaving the key to the right.
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace engine
