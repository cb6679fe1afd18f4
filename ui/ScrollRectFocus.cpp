/*
 * Scrolls a list over a set time until a chosen target is centred. MoveToTargetRectTransform
 * records the start position and the target, and Update blends from that start towards the target
 * until the time is used up, the scroll is stopped or a reference is gone.
 */
#include "ui/ScrollRectFocus.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIExtensions.h"

void ScrollRectFocus::Describe(engine::Fields<ScrollRectFocus>& f) {
    f("_scrollRectComponent", &ScrollRectFocus::_scrollRectComponent);
    f("scrollToGoalCurve", &ScrollRectFocus::scrollToGoalCurve);
    f("scrollToGoalDuration", &ScrollRectFocus::scrollToGoalDuration);
    f.Method("SetScrollToGoalDuration", &ScrollRectFocus::SetScrollToGoalDuration);
    f.Method("ForceStopScrolling", &ScrollRectFocus::ForceStopScrolling);
}

void ScrollRectFocus::MoveToTargetRectTransform(engine::RectTransform* target) {
    engine::ScrollRect* scroll = _scrollRectComponent.Get();
    if (!scroll || !target) return;
    // A call during a running scroll starts the time afresh from the position reached so far, so
    // the list does not jump.
    lerpTime = 0;
    lerpStartingScrollPosition = UIExtensions::GetCurrentScrollPosition(*scroll, 0);
    scrollGoalTarget = target;
    isScrolling = true;
}

void ScrollRectFocus::Update() {
    if (!isScrolling || lerpTime >= scrollToGoalDuration) return;
    engine::ScrollRect* scroll = _scrollRectComponent.Get();
    engine::RectTransform* target = scrollGoalTarget.Get();
    if (!scroll || !target) {
        isScrolling = false;
        return;
    }
    lerpTime = std::min(lerpTime + engine::Time::DeltaTime(), scrollToGoalDuration);
    // The flag drops before the last move, which still happens: at 0.24 of 0.25 seconds a frame of
    // 0.02 is cut to 0.25, and t is exactly 1.
    if (lerpTime >= scrollToGoalDuration) isScrolling = false;
    // The goal follows the target, so a list that moves meanwhile still ends centred.
    const float t = scrollToGoalDuration > 0 ? lerpTime / scrollToGoalDuration : 1.0f;
    UIExtensions::ScrollToCenterUsingLerp(*scroll, lerpStartingScrollPosition, scrollToGoalCurve.Evaluate(t), *target,
                                          0);
}
