/*
 * Turns the end of a drag into a left or right event by comparing its horizontal travel with the
 * width of an area; vertical movement is ignored.
 */
#include "garage/SwipeHandler.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void SwipeHandler::Describe(engine::Fields<SwipeHandler>& f) {
    f("rectTransformSwipeArea", &SwipeHandler::rectTransformSwipeArea);
    f("swipeMinimumPercentageOfRectSize", &SwipeHandler::swipeMinimumPercentageOfRectSize);
    f("OnSwipeLeft", &SwipeHandler::OnSwipeLeft);
    f("OnSwipeRight", &SwipeHandler::OnSwipeRight);
}

int SwipeHandler::SwipeDirection(float pressX, float releaseX, float width, float minimumShare) {
    // The negated test rejects NaN as well as zero and negative widths before the division.
    if (!(width > 0)) return 0;
    const float d = (pressX - releaseX) / width;
    // At width 500 and share 0.2, a drag from 300 to 180 gives 0.24, a swipe left; one to 250
    // gives 0.1 and is ignored.
    if (std::fabs(d) < minimumShare) return 0;
    return d > 0 ? -1 : 1;
}

void SwipeHandler::OnEndDrag(const engine::PointerEventData& data) {
    const engine::RectTransform* area = rectTransformSwipeArea.Get();
    if (!area) return;
    const int direction =
        SwipeDirection(data.pressPosition.x, data.position.x, area->rect().width, swipeMinimumPercentageOfRectSize);
    if (direction < 0) OnSwipeLeft.Invoke();
    if (direction > 0) OnSwipeRight.Invoke();
}
