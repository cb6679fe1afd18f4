#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

/// Scroll-view centring and rectangle edge offsets. Axis 0 is horizontal, 1 vertical.
class UIExtensions {
public:
    /// Scratch for corner conversions; the UI runs on one thread.
    static engine::Vector3 corners[4];

    /// The box around the source's corners seen in the target's local space; an empty box at the origin
    /// without a source.
    static engine::Bounds TransformBoundsTo(engine::RectTransform* source, engine::RectTransform& target);
    /// A distance in view space as a share of the scrollable length on the axis.
    static float NormalizeScrollDistance(engine::ScrollRect& scroll, int axis, float distance);
    static void ScrollToCenter(engine::ScrollRect& scroll, engine::RectTransform& target, int axis);
    static void ScrollToCenterUsingLerp(engine::ScrollRect& scroll, float startingScrollPosition, float lerpAmount,
                                        engine::RectTransform& target, int axis);
    static float GetCurrentScrollPosition(engine::ScrollRect& scroll, int axis);
    /// As ScrollToCenter, for a point in view space.
    static void ScrollToPosition(engine::ScrollRect& scroll, const engine::Vector2& targetPosition, int axis);

    static void SetLeft(engine::RectTransform& rt, float left);
    static void SetRight(engine::RectTransform& rt, float right);
    static void SetTop(engine::RectTransform& rt, float top);
    static void SetBottom(engine::RectTransform& rt, float bottom);
    static float GetLeft(const engine::RectTransform& rt);
    static float GetRight(const engine::RectTransform& rt);
    static float GetTop(const engine::RectTransform& rt);
    static float GetBottom(const engine::RectTransform& rt);

private:
    /// The normalised position that brings a view-space point to the view's centre, clamped to 0..1.
    static float CentreGoal(engine::ScrollRect& scroll, const engine::Vector2& point, int axis);
};
