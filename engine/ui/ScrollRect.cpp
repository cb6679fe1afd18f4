/*
 * Drags a content rectangle behind a view and lets it glide, spring back or stop at the edges.
 * OnBeginDrag records the pointer and content position, OnDrag places the content from those two,
 * and after OnEndDrag LateUpdate applies the velocity and pulls overshoot back. Bounds and Offset
 * measure in the view's space while anchoredPosition belongs to the content's parent, so moves
 * pass through ViewToContentParent. Notify tells listeners when the normalised position has
 * changed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Squeezes an overshoot so that it grows ever more slowly and stays below viewSize, keeping its
// sign. With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content);
    f("viewport", &ScrollRect::viewport);
    f("horizontal", &ScrollRect::horizontal);
    f("vertical", &ScrollRect::vertical);
    f("movementType", &ScrollRect::movementType);
    f("elasticity", &ScrollRect::elasticity);
    f("inertia", &ScrollRect::inertia);
    f("decelerationRate", &ScrollRect::decelerationRate);
    f("scrollSensitivity", &ScrollRect::scrollSensitivity);
    f("onValueChanged", &ScrollRect::onValueChanged);
    f.Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& c, Rect& v) {
    RectTransform* view = ViewRect();
    RectTransform* cont = content.Get();
    if (!view || !cont) return false;
    v = view->rect();
    c = cont->BoundsIn(*view);
    // A content smaller than the view counts as view-sized, placed by its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = v.size()[axis] - c.size()[axis];
        if (excess <= 0) continue;
        // With a view from 0 to 100, content from 20 to 60 and a pivot of 0.5, the excess is 60
        // and the box becomes -10 to 90.
        const float lo = c.min()[axis] - excess * cont->pivot[axis];
        if (axis == 0) {
            c.x = lo;
            c.width = v.width;
        } else {
            c.y = lo;
            c.height = v.height;
        }
    }
    return true;
}

float ScrollRect::NormalizedPosition(int axis) {
    Rect c, v;
    if (!Bounds(c, v)) return 0;
    const float hidden = c.size()[axis] - v.size()[axis];
    // Nothing is hidden, so there is no length to divide by; the answer is 1 if the box starts
    // before the view's low edge, else 0.
    if (hidden <= 0.001f) return v.min()[axis] > c.min()[axis] + 0.001f ? 1.0f : 0.0f;
    // Content from -50 to 250 in a view from 0 to 100 hides 200, and (0 + 50) / 200 gives 0.25.
    return (v.min()[axis] - c.min()[axis]) / hidden;
}

Vector2 ScrollRect::ViewToContentParent(const Vector2& d) const {
    RectTransform* view = ViewRect();
    RectTransform* cont = content.Get();
    Transform* parent = cont ? cont->transform().Parent() : nullptr;
    if (!view || !parent) return d;
    // Transformed as a vector, not a point, so rotation and scale count but the distance between
    // the two origins does not.
    const Vector3 world = view->transform().TransformVector(Vector3(d));
    return parent->InverseTransformVector(world);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    Rect c, v;
    if (!Bounds(c, v)) return;
    const float hidden = c.size()[axis] - v.size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50
    // before the view's. The value is not clamped here.
    const float wantedMin = v.min()[axis] - value * hidden;
    Vector2 d;
    d[axis] = wantedMin - c.min()[axis];
    if (std::fabs(d[axis]) < 1e-4f) return;
    content->anchoredPosition += ViewToContentParent(d);
    // Leftover speed would carry the content away from the requested place in the next LateUpdate.
    velocity[axis] = 0;
    Notify();
}

Vector2 ScrollRect::Offset(const Vector2& delta) {
    Vector2 offset;
    Rect c, v;
    if (movementType == MovementType::Unrestricted || !Bounds(c, v)) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float lo = c.min()[axis] + delta[axis], hi = c.max()[axis] + delta[axis];
        // Bounds has grown the content to at least the view's size, so a gap opens at one edge
        // only. Content from 30 to 330 over a view from 0 to 100 gives -30.
        if (lo > v.min()[axis])
            offset[axis] = v.min()[axis] - lo;
        else if (hi < v.max()[axis])
            offset[axis] = v.max()[axis] - hi;
    }
    return offset;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (!view || !content) return;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
    velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (!dragging_ || !view || !content) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
    Vector2 d = local - pointerStart_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Where the content would go, seen from the view, and how far past an edge that is.
    Vector2 position = contentStart_ + ViewToContentParent(d);
    const Vector2 current = content->anchoredPosition;
    // Offset reads the content's current position, so the target is set just long enough to
    // measure it and then put back; the comparison at the end needs the old value.
    content->anchoredPosition = position;
    const Vector2 offset = Offset(Vector2::zero());
    content->anchoredPosition = current;
    if (movementType != MovementType::Unrestricted) {
        const Vector2 offsetParent = ViewToContentParent(offset);
        const Rect v = view->rect();
        // This sets the content flush with the edge; the elastic branch then lets it out again by
        // the damped amount. An offset of -100 in a view of 100 ends about 35.5 past the edge.
        position += offsetParent;
        if (movementType == MovementType::Elastic) {
            for (int axis = 0; axis < 2; ++axis) {
                if (offset[axis] != 0) {
                    Vector2 rubber;
                    rubber[axis] = RubberDelta(offset[axis], v.size()[axis]);
                    position -= ViewToContentParent(rubber);
                }
            }
        }
    }
    if (!(position == content->anchoredPosition)) {
        content->anchoredPosition = position;
        Notify();
    }
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* cont = content.Get();
    if (!cont) return;
    const float dt = Time::UnscaledDeltaTime();
    // The drag velocity below divides by dt.
    if (dt <= 0) return;
    const Vector2 offset = Offset(Vector2::zero());
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity == Vector2::zero()))) {
        Vector2 position = cont->anchoredPosition;
        const Vector2 offsetParent = ViewToContentParent(offset);
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offsetParent[axis], speed,
                                                   elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 is down to 135 after one second.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (!horizontal) position.x = cont->anchoredPosition.x;
        if (!vertical) position.y = cont->anchoredPosition.y;
        if (movementType == MovementType::Clamped) {
            const Vector2 saved = cont->anchoredPosition;
            cont->anchoredPosition = position;
            position += ViewToContentParent(Offset(Vector2::zero()));
            cont->anchoredPosition = saved;
        }
        if (!(position == cont->anchoredPosition)) cont->anchoredPosition = position;
    }
    if (dragging_ && inertia) {
        // Blends in this frame's speed, with weight 0.2 at a dt of 0.02, so the glide after
        // release follows the recent motion and not a single frame.
        const Vector2 moved = (cont->anchoredPosition - previousPosition_) / dt;
        velocity = Vector2::Lerp(velocity, moved, dt * 10);
    }
    // Stored outside drags too, so the first drag frame does not count earlier movement.
    previousPosition_ = cont->anchoredPosition;
    if (!primed_) {
        // The first frame sets the baseline; only later moves are news.
        primed_ = true;
        lastNormalized_ = {NormalizedPosition(0), NormalizedPosition(1)};
        return;
    }
    Notify();
}

void ScrollRect::Notify() {
    const Vector2 now{NormalizedPosition(0), NormalizedPosition(1)};
    if (now == lastNormalized_) return;
    // Stored before the calls, so a listener that moves the content and re-enters Notify is
    // compared with the newest position.
    lastNormalized_ = now;
    ValueChanged.Invoke(now);
    onValueChanged.Invoke();
}

}  // namespace engine
