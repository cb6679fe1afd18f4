#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
}  // namespace engine

/// Turns a horizontal drag over its area into a swipe: a drag of at least
/// swipeMinimumPercentageOfRectSize of the area's width raises OnSwipeLeft
/// (the finger moved left) or OnSwipeRight.
class SwipeHandler : public engine::Behaviour, public engine::PointerHandler {
public:
    static void Describe(engine::Fields<SwipeHandler>& f);

    engine::Ref<engine::RectTransform> rectTransformSwipeArea;
    float swipeMinimumPercentageOfRectSize = 0.2f;
    engine::CallbackList OnSwipeLeft;
    engine::CallbackList OnSwipeRight;

    /// -1 for a swipe left, 1 for a swipe right, 0 for a drag too short (or an area without width).
    static int SwipeDirection(float pressX, float releaseX, float width, float minimumShare);

    bool TakesDrag() const override { return true; }
    void OnEndDrag(const engine::PointerEventData& data) override;
};
