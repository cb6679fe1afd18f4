/*
 * Shows a text at a given point, waits, then triggers its leave animation. SetText activates the
 * object, places its first child and starts AnimateLater; OnAnimationFinished, registered by name
 * in Describe, switches the object off until the next SetText.
 */
#include "ui/AnimatedInfoUIText.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void AnimatedInfoUIText::Describe(engine::Fields<AnimatedInfoUIText>& f) {
    f("ShowTextTime", &AnimatedInfoUIText::ShowTextTime);
    f.Method("OnAnimationFinished", &AnimatedInfoUIText::OnAnimationFinished);
}

void AnimatedInfoUIText::SetText(const std::string& text, const engine::Vector2& position,
                                 std::optional<float> overrideTime) {
    // The children are looked up once, on the first text, and reused afterwards.
    if (!isInitialized) {
        animator = gameObject().GetComponentInChildren<engine::Animator>(true);
        infoText = gameObject().GetComponentInChildren<engine::Text>(true);
        isInitialized = true;
    }
    gameObject().SetActive(true);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("reset");
    if (engine::Text* t = infoText.Get()) t->text = text;
    if (transform().ChildCount() > 0) {
        engine::Transform* first = transform().GetChild(0);
        const engine::Vector3 at{position.x, position.y, 0};
        if (engine::RectTransform* rt = engine::RectTransform::Of(first->gameObject()))
            rt->SetWorldPosition(at);
        else
            first->SetPosition(at);
    }
    // Without this stop, the earlier wait would cut the new text short: with 2 s to show, a second
    // text set at 1.5 s would leave at 2 s instead of 3.5 s.
    StopRoutine(pending_);
    // The optional itself is tested, so an override of 0 counts as a time.
    pending_ = StartRoutine(AnimateLater(overrideTime ? *overrideTime : ShowTextTime));
}

engine::Routine AnimatedInfoUIText::AnimateLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (engine::Animator* a = animator.Get()) a->SetTrigger("animate");
}

void AnimatedInfoUIText::OnAnimationFinished() { gameObject().SetActive(false); }
