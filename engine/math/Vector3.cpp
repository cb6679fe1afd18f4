/*
 * Implements the Vector3 operations that need square roots, trigonometry or exceptions. Lengths
 * build on SqrMagnitude, and directions come from Normalized, which ClampMagnitude and SmoothDamp
 * reuse. Near-zero inputs are caught before dividing, so they yield a defined fallback. SmoothDamp
 * is the one function that carries state between calls, through the caller's currentVelocity.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index out of range");
    }
}

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index out of range");
    }
}

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const {
    const float magnitude = Magnitude();
    // (3, 0, 4) has magnitude 5 and becomes (0.6, 0, 0.8). A NaN magnitude fails the comparison
    // and also gives zero.
    return magnitude > 1e-5f ? *this / magnitude : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 a component becomes 15.
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test prevents dividing by zero below. The sign test is needed because squaring
    // hides it: a delta of -12 must step away from a target 10 units off, not snap to it.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // From right to up with axis forward, the cross product is forward and the result is +90; with
    // axis back it is -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    if (sqrMagnitude < Mathf::Epsilon) return zero();
    // Dividing by the squared length makes a unit normal unnecessary: (2, 3, 0) on (0, 2, 0) gives
    // 6 / 4 = 1.5, hence (0, 3, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrMagnitude = planeNormal.SqrMagnitude();
    if (sqrMagnitude < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMagnitude);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& normal) {
    // (1, -1, 0) off (0, 1, 0) gives (1, 1, 0). A normal of length 2 would make the correction
    // four times too large.
    return inDirection - 2.0f * Dot(normal, inDirection) * normal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    if (vector.SqrMagnitude() > maxLength * maxLength) return vector.Normalized() * maxLength;
    return vector;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715 = 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    // When the gap was shortened, the spring aims at this nearer point, which limits the speed.
    const Vector3 clampedTarget = current - change;

    // Must use the incoming velocity, so it comes before the update on the next line.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;

    // Stop at the target instead of passing it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Leftover velocity would carry the next call past the target.
        currentVelocity = zero();
    }
    return output;
}

}  // namespace engine
