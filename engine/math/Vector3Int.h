/*
 * Integer x/y/z triple for grid positions and sizes, the 3D counterpart of Vector2Int. Widening
 * from Vector2Int and conversion to Vector3 are implicit, while narrowing back needs a cast, so a
 * z value is not lost unnoticed. Thus (1, 2, 3) plus the 2D value (4, 5) gives (5, 7, 3). Lengths
 * are summed in int and turned into float just before the square root.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A 3D grid position or size.
class Vector3Int {
public:
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // z defaults to 0, so two coordinates place a cell in the z = 0 layer.
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    /// Implicit with z = 0.
    constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}
    /// Explicit because it drops z.
    explicit constexpr operator Vector2Int() const { return {x, y}; }
    /// Implicit: every grid position is also a point.
    constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    // Positive z is forward, matching Vector3::forward() after conversion.
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    /// Components by index 0..2; throws std::out_of_range otherwise.
    int operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Vector3Int index out of range");
        }
    }
    // Hands out a reference to the member itself, so loops over 0..2 can modify components in
    // place; an index of -1 or 3 throws before anything is touched.
    int& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Vector3Int index out of range");
        }
    }

    // The cast affects only the finished integer sum; it does not widen the multiplications inside
    // SqrMagnitude.
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    // With 32-bit int, three components of 26754 sum to 2147329548 and fit, while three of 26755
    // exceed the range.
    constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
    constexpr bool Equals(const Vector3Int& o) const { return x == o.x && y == o.y && z == o.z; }
    /// Clamps each component into [min, max] of the same component.
    constexpr void Clamp(const Vector3Int& min, const Vector3Int& max) {
        // The lower bound is tested first, so bounds must satisfy min <= max on each axis for the
        // result to lie between them. For example, x = 9 with bounds 0 and 4 becomes 4.
        x = x < min.x ? min.x : (x > max.x ? max.x : x);
        y = y < min.y ? min.y : (y > max.y ? max.y : y);
        z = z < min.z ? min.z : (z > max.z ? max.z : z);
    }

    static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).Magnitude(); }
    // Component-wise product, not a dot or cross product: (1, 2, 3) with (4, 5, 6) gives (4, 10,
    // 18).
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Picks the smaller value on each axis independently: (1, 5, 2) and (3, 2, 2) give (1, 2, 2).
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Axes are rounded separately, so a negative coordinate is treated on its own, whatever the
    // others hold.
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    /// Halves round to even, like Mathf::RoundToInt.
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3Int operator*(const Vector3Int& v, int s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3Int operator*(int s, const Vector3Int& v) { return {v.x * s, v.y * s, v.z * s}; }
    /// Integer division, truncating toward zero.
    friend constexpr Vector3Int operator/(const Vector3Int& v, int s) { return {v.x / s, v.y / s, v.z / s}; }
    // Goes through operator+ and copies the finished result back, so passing the vector itself as
    // the operand works.
    constexpr Vector3Int& operator+=(const Vector3Int& o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(const Vector3Int& o) { return *this = *this - o; }
    // Exact comparison, unlike the tolerant operator== of Vector3; converting both sides to
    // Vector3 first would change which test is used.
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.Equals(b); }
};

}  // namespace engine
