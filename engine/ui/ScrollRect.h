#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

/// A view onto a larger content rectangle that the pointer drags, with
/// inertia and an elastic or clamped edge. Everything below it is clipped to
/// the view (the viewport, or the scroll view itself without one). Normalised
/// positions run 0 (left, bottom) to 1 (right, top) over the hidden part of
/// the content; a content no larger than the view reads 0 or 1.
class ScrollRect final : public Behaviour, public PointerHandler {
public:
    static void Describe(Fields<ScrollRect>& f);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    CallbackList onValueChanged;
    Event<Vector2> ValueChanged;
    Vector2 velocity;

    /// The viewport, or this object's rectangle.
    RectTransform* ViewRect() const;
    float HorizontalNormalizedPosition() { return NormalizedPosition(0); }
    float VerticalNormalizedPosition() { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(float value, int axis);
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging_; }

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    void LateUpdate() override;
    /// Content box (grown to the view where smaller) and view box, in view space.
    bool Bounds(Rect& contentBox, Rect& viewBox);
    /// How far the content must move (view space) to sit inside the view after moving by delta.
    Vector2 Offset(const Vector2& delta);
    Vector2 ViewToContentParent(const Vector2& d) const;
    void Notify();

    bool dragging_ = false;
    bool primed_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
