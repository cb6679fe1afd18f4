#pragma once

#include "engine/runtime/Event.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value between minValue and maxValue shown by a fill rectangle and a
/// handle, both anchored by the normalised value; pressing or dragging
/// along the track sets it.
class Slider final : public Selectable, public LayoutController {
public:
    static void Describe(Fields<Slider>& f);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CallbackList onValueChanged;
    Event<float> ValueChanged;

    float Value() const { return value; }
    /// Clamped (and rounded for whole numbers); listeners hear of real changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void ApplyLayout(RectTransform& self) override;

private:
    float Clean(float v) const;
    void FollowPointer(const PointerEventData& e);
};

}  // namespace engine
