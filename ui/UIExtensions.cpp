/*
 * Converts UI positions into normalised scroll positions, and reads or sets the edge insets of a
 * rectangle. For a target rectangle, TransformBoundsTo first brings it into the view's space;
 * CentreGoal then turns its centre into a scroll position, which is applied fully or in part. A
 * point already in view space skips the first step.
 */
#include "ui/UIExtensions.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

engine::Vector3 UIExtensions::corners[4];

engine::Bounds UIExtensions::TransformBoundsTo(engine::RectTransform* source, engine::RectTransform& target) {
    if (!source) return {};
    // Brings the layout up to date before corners and matrix are read, so the box does not come
    // from old sizes.
    target.EnsureLayout();
    source->GetWorldCorners(corners);
    const engine::Matrix4x4 toTarget = target.transform().WorldToLocalMatrix();
    // Both limits start from a real corner; starting from zero would pull the origin into the box.
    // All four corners are needed, since under rotation any of them can be the outermost.
    engine::Vector3 lo = toTarget.MultiplyPoint3x4(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const engine::Vector3 p = toTarget.MultiplyPoint3x4(corners[i]);
        lo = engine::Vector3::Min(lo, p);
        hi = engine::Vector3::Max(hi, p);
    }
    engine::Bounds box;
    box.SetMinMax(lo, hi);
    return box;
}

float UIExtensions::NormalizeScrollDistance(engine::ScrollRect& scroll, int axis, float distance) {
    engine::RectTransform* view = scroll.ViewRect();
    if (!view) return 0;
    // Measured in the view's space, so the content's own scale counts in the comparison with the
    // view.
    const engine::Vector3 content = TransformBoundsTo(scroll.content.Get(), *view).size();
    const engine::Vector2 viewSize = view->rect().size();
    const float hidden = axis == 0 ? content.x - viewSize.x : content.y - viewSize.y;
    // A content no larger than its view cannot scroll: no distance moves it.
    if (hidden <= 0) return 0;
    // Content 1500 long in a view of 500 hides 1000, so a distance of 250 becomes 0.25.
    return distance / hidden;
}

float UIExtensions::GetCurrentScrollPosition(engine::ScrollRect& scroll, int axis) {
    return scroll.NormalizedPosition(axis);
}

float UIExtensions::CentreGoal(engine::ScrollRect& scroll, const engine::Vector2& point, int axis) {
    engine::RectTransform* view = scroll.ViewRect();
    // With the current position as the goal, ScrollToPosition changes nothing when there is no
    // view.
    if (!view) return GetCurrentScrollPosition(scroll, axis);
    const engine::Vector2 c = view->rect().center();
    const float d = axis == 0 ? c.x - point.x : c.y - point.y;
    // With 1000 hidden, a point 250 beyond the centre gives d = -250, a share of -0.25, and moves
    // a position of 0.4 to 0.65. The clamp stops targets near an end from scrolling past it.
    return engine::Mathf::Clamp01(GetCurrentScrollPosition(scroll, axis) - NormalizeScrollDistance(scroll, axis, d));
}

void UIExtensions::ScrollToCenter(engine::ScrollRect& scroll, engine::RectTransform& target, int axis) {
    engine::RectTransform* view = scroll.ViewRect();
    if (!view) return;
    const engine::Vector3 t = TransformBoundsTo(&target, *view).center;
    scroll.SetNormalizedPosition(CentreGoal(scroll, {t.x, t.y}, axis), axis);
}

void UIExtensions::ScrollToCenterUsingLerp(engine::ScrollRect& scroll, float startingScrollPosition, float lerpAmount,
                                           engine::RectTransform& target, int axis) {
    engine::RectTransform* view = scroll.ViewRect();
    if (!view) return;
    const engine::Vector3 t = TransformBoundsTo(&target, *view).center;
    const float goal = CentreGoal(scroll, {t.x, t.y}, axis);
    // The goal is worked out anew on each call, while the start stays the caller's: from 0.2 to a
    // goal of 0.8, an amount of 0.5 gives 0.5. The amount is not clamped.
    scroll.SetNormalizedPosition(startingScrollPosition + (goal - startingScrollPosition) * lerpAmount, axis);
}

void UIExtensions::ScrollToPosition(engine::ScrollRect& scroll, const engine::Vector2& targetPosition, int axis) {
    scroll.SetNormalizedPosition(CentreGoal(scroll, targetPosition, axis), axis);
}

void UIExtensions::SetLeft(engine::RectTransform& rt, float left) { rt.SetOffsetMin({left, rt.offsetMin().y}); }
// The upper offsets grow right and up while insets grow inwards, so right and top change sign: an
// inset of 20 is stored as -20.
void UIExtensions::SetRight(engine::RectTransform& rt, float right) { rt.SetOffsetMax({-right, rt.offsetMax().y}); }
void UIExtensions::SetTop(engine::RectTransform& rt, float top) { rt.SetOffsetMax({rt.offsetMax().x, -top}); }
void UIExtensions::SetBottom(engine::RectTransform& rt, float bottom) { rt.SetOffsetMin({rt.offsetMin().x, bottom}); }
float UIExtensions::GetLeft(const engine::RectTransform& rt) { return rt.offsetMin().x; }
float UIExtensions::GetRight(const engine::RectTransform& rt) { return -rt.offsetMax().x; }
float UIExtensions::GetTop(const engine::RectTransform& rt) { return -rt.offsetMax().y; }
float UIExtensions::GetBottom(const engine::RectTransform& rt) { return rt.offsetMin().y; }
