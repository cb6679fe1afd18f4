/*
 * Declares the scroll settings and the state of the one scroll that can run at a time; a new
 * target replaces the old one.
 */
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
class ScrollRect;
}  // namespace engine

/// Centres a target of a horizontal scroll list smoothly along a curve.
class ScrollRectFocus : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ScrollRectFocus>& f);

    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    // Maps the elapsed share of the duration to the blend between start and goal.
    engine::AnimationCurve scrollToGoalCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float scrollToGoalDuration = 0.25f;

    engine::Ref<engine::RectTransform> scrollGoalTarget;
    // Stays fixed during a scroll, while the goal is worked out anew per frame.
    float lerpStartingScrollPosition = 0;
    float lerpTime = 0;
    bool isScrolling = false;

    void MoveToTargetRectTransform(engine::RectTransform* target);
    // Leaves the list where it is, without jumping to the goal.
    void ForceStopScrolling() { isScrolling = false; }
    void SetScrollToGoalDuration(float duration) { scrollToGoalDuration = duration; }

protected:
    void Update() override;
};
