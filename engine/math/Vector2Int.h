/*
 * Integer x/y pair for grid positions and sizes, held as plain public members and passed by value.
 * Arithmetic and comparison stay in int, and floats enter only through Magnitude, Distance, the
 * rounding conversions and the implicit conversion to Vector2. That conversion is exact up to
 * 16777216 in either direction, the limit of consecutive integers in a float.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A 2D grid position or size.
class Vector2Int {
public:
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    /// Implicit: every grid position is also a point.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Presets are functions returning by value because a class is still incomplete inside its own
    // body and cannot hold constexpr static members of its own type.
    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    /// Components by index 0..1; throws std::out_of_range otherwise.
    int operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2Int index out of range");
        }
    }
    // Returns a reference into this object, so v[1] = 4 writes y; the reference is valid only as
    // long as the vector lives.
    int& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2Int index out of range");
        }
    }

    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    // The sum must fit in int. With 32-bit int, two components of 32767 give 2147352578, which
    // fits, while two of 32768 overflow.
    constexpr int SqrMagnitude() const { return x * x + y * y; }
    constexpr bool Equals(const Vector2Int& o) const { return x == o.x && y == o.y; }
    /// Clamps each component into [min, max] of the same component.
    constexpr void Clamp(const Vector2Int& min, const Vector2Int& max) {
        // Expects min <= max per component. (7, -2) clamped to (0, 0)..(4, 4) becomes (4, 0).
        x = x < min.x ? min.x : (x > max.x ? max.x : x);
        y = y < min.y ? min.y : (y > max.y ? max.y : y);
    }

    // Subtracts in int before taking the root, so the difference is bound by the SqrMagnitude
    // range.
    static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).Magnitude(); }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: Min of (1, 5) and (3, 2) is (1,
    // 2). Paired with Max it gives opposite corners of the enclosing box.
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    /// Halves round to even, like Mathf::RoundToInt.
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& v, int s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2Int operator*(int s, const Vector2Int& v) { return {v.x * s, v.y * s}; }
    /// Integer division, truncating toward zero.
    friend constexpr Vector2Int operator/(const Vector2Int& v, int s) { return {v.x / s, v.y / s}; }
    // The sum is a complete temporary before assignment, so v += v reads both old components.
    constexpr Vector2Int& operator+=(const Vector2Int& o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(const Vector2Int& o) { return *this = *this - o; }
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.Equals(b); }
};

}  // namespace engine
