#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// An axis-aligned 2D rectangle given by its minimum corner and size. The
/// accessors named after properties (xMin, center, ...) are derived from the four fields.
class Rect {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    /// Moves the left edge and keeps the right one.
    void SetXMin(float value);
    /// Moves the right edge and keeps the left one.
    void SetXMax(float value);
    /// Moves the bottom edge and keeps the top one.
    void SetYMin(float value);
    /// Moves the top edge and keeps the bottom one.
    void SetYMax(float value);
    void SetPosition(const Vector2& value);
    void SetSize(const Vector2& value);
    /// Moves the rectangle so its centre lies at value; the size is kept.
    void SetCenter(const Vector2& value);

    /// Min edges inclusive, max edges exclusive. With allowInverse a negative
    /// width or height is treated as the same rectangle flipped.
    bool Contains(const Vector2& point, bool allowInverse = false) const;
    /// True when the interiors intersect (touching edges do not count).
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    /// The point at normalized (0..1, clamped) coordinates inside the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates);
    /// The normalized (0..1, clamped) coordinates of a point relative to the rectangle.
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
