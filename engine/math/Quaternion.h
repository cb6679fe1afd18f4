#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion. Rotations follow the left-handed rule:
/// a positive angle turns clockwise when looking along the axis, so
/// AngleAxis(90, up) * forward == right.
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation by z degrees about forward, then x about right, then y about up:
    /// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);
    /// Angles (each in [0, 360)) that Euler() turns back into this rotation.
    /// At x = +-90 (gimbal lock) the whole turn about the vertical goes into y and z is 0.
    Vector3 EulerAngles() const;

    /// Rotation of angle degrees about axis (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// angle in [0, 360]; axis is right() when the rotation is (nearly) the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Rotation whose z axis points along forward and whose y axis leans toward up.
    /// Identity for a zero forward; when up is parallel to forward the roll is arbitrary.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    /// The shortest rotation that turns fromDirection onto toDirection.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);

    /// Spherical interpolation the short way round, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation the short way round, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegrees without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    /// The angle in degrees of the rotation that takes a to b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& rotation);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Unit quaternion in the same direction; identity when q is (nearly) zero.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    /// Exact component comparison; operator== is the tolerant one.
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    /// Composition: (a * b) * v == a * (b * v), so b is applied first.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates a vector (the quaternion is assumed to be unit). Inline: a transform's matrix rotates the
    /// three axes, and the terms of the rotation are then worked out once for all three.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // The rotation matrix of a unit quaternion applied directly.
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }

    /// True when both describe the same rotation (q and -q included), within a dot of 1e-6.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        const float dot = Dot(a, b);
        return dot > 1.0f - 1e-6f || dot < -(1.0f - 1e-6f);
    }
};

}  // namespace engine
