/*
 * Turns pointer positions into a value and the value back into anchors. A press or drag goes
 * through FollowPointer, which finds the fraction along the track and hands it to
 * SetNormalizedValue, then SetValue, where it is cleaned and announced. ApplyLayout later reads
 * the value and places the fill and handle, so the two directions meet only in the stored value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Describe(Fields<Slider>& f) {
    f.Base<Selectable>();
    f("minValue", &Slider::minValue);
    f("maxValue", &Slider::maxValue);
    f("wholeNumbers", &Slider::wholeNumbers);
    f("value", &Slider::value);
    f("direction", &Slider::direction);
    f("fillRect", &Slider::fillRect);
    f("handleRect", &Slider::handleRect);
    f("onValueChanged", &Slider::onValueChanged);
    f.Method("SetValue", &Slider::SetValue);
}

float Slider::Clean(float v) const {
    // The limits are sorted first, so a range given backwards, such as 10 to 0, still clamps
    // properly.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning, so dragging a whole-number slider from 2.1 to 2.4 stays at 2 and
    // calls no listener.
    if (v == value) return;
    value = v;
    ValueChanged.Invoke(value);
    onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) { value = Clean(v); }

float Slider::NormalizedValue() const {
    // A range without length has no fraction to compute, so it reads as the start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // The track is the parent of the handle (or of the fill), else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = h->ParentRect();
    if (!track)
        if (RectTransform* fr = fillRect.Get()) track = fr->ParentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
    const Rect r = track->rect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // With a track from -50 to 50, a local position of -25 gives 25 / 100, or 0.25; reversed
    // directions turn that into 0.75 below.
    float t = vertical ? (r.height > 0 ? (local.y - r.yMin()) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.xMin()) / r.width : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    // The pointer may leave the track during a drag; the clamp then holds the value at the nearer
    // end.
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) { FollowPointer(e); }

void Slider::ApplyLayout(RectTransform&) {
    const float t = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Only the anchors along this axis change. At 0.25 the fill spans 0 to 0.25 with the handle at
    // 0.25; reversed, the fill spans 0.75 to 1 with the handle at 0.75.
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
        lo[axis] = reverse ? 1 - t : 0;
        hi[axis] = reverse ? 1 : t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[axis] = hi[axis] = reverse ? 1 - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

}  // namespace engine
