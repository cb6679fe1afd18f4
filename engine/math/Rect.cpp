/*
 * Edits, tests and maps coordinates for a rectangle stored as a corner plus a size. The far edges
 * are sums of the two, so moving one edge has to rewrite the size. Nothing here forces the size to
 * stay positive; the tests can work on a flipped copy instead, leaving the rectangle itself
 * unchanged.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Moves the corner by the negative size before flipping its sign: x = 5, width = -2 becomes x = 3,
// width = 2, covering the same span.
Rect WithPositiveSize(const Rect& r) {
    Rect result = r;
    if (result.width < 0.0f) {
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0.0f) {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

}  // namespace

void Rect::SetXMin(float value) {
    // Read before x changes, since xMax() is computed from x.
    const float right = xMax();
    x = value;
    width = right - x;
}

void Rect::SetXMax(float value) { width = value - x; }

void Rect::SetYMin(float value) {
    const float top = yMax();
    y = value;
    height = top - y;
}

void Rect::SetYMax(float value) { height = value - y; }

void Rect::SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
}

void Rect::SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
}

void Rect::SetCenter(const Vector2& value) {
    x = value.x - width * 0.5f;
    y = value.y - height * 0.5f;
}

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
    // Without allowInverse a negative width or height matches no point, because min then lies
    // above max.
    const Rect r = allowInverse ? WithPositiveSize(*this) : *this;
    return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? WithPositiveSize(*this) : *this;
    const Rect b = allowInverse ? WithPositiveSize(other) : other;
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates) {
    return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalizedCoordinates.x),
            Mathf::Lerp(rect.yMin(), rect.yMax(), normalizedCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
    return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
            Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
}

}  // namespace engine
