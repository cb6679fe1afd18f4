#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size (extents).
class Bounds {
public:
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    /// size is the full size; extents become half of it.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    /// Keeps the centre.
    void SetSize(const Vector3& value) { extents = value * 0.5f; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    /// Grows the box to include point.
    void Encapsulate(const Vector3& point);
    /// Grows the box to include another box.
    void Encapsulate(const Bounds& bounds);
    /// Grows the size by amount along every axis (half on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    /// Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to point; point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Squared distance from point to the box; 0 when inside.
    float SqrDistance(const Vector3& point) const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace engine
