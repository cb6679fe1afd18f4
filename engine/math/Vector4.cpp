/*
 * Four-component versions of the length, interpolation, stepping and projection functions. w
 * counts like the other components throughout, so Distance between two homogeneous points includes
 * any difference in w. Zero-length cases are handled before each division by a length.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

float Vector4::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index out of range");
    }
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index out of range");
    }
}

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
    const float magnitude = Magnitude();
    // (2, 2, 2, 2) has magnitude 4 and becomes 0.5 in each component; w is scaled too, not divided
    // out.
    return magnitude > 1e-5f ? *this / magnitude : zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // Snapping to target avoids both overshoot and a zero divisor. A negative delta skips the
    // distance test and moves away.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqrMagnitude = b.SqrMagnitude();
    if (sqrMagnitude < Mathf::Epsilon) return zero();
    // For a = (1, 2, 3, 4) and b = (0, 0, 0, 2) the factor is 8 / 4 = 2, giving (0, 0, 0, 4).
    return b * (Dot(a, b) / sqrMagnitude);
}

}  // namespace engine
