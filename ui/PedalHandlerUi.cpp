/*
 * Plays the attention animation on one of two flip pedals through animator triggers. Awake
 * publishes the object as IPedalHints::Instance and OnDestroy withdraws it, so callers need no
 * reference to this class.
 */
#include "ui/PedalHandlerUi.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"

void PedalHandlerUi::Describe(engine::Fields<PedalHandlerUi>& f) {
    f("flipBackwardAnimator", &PedalHandlerUi::flipBackwardAnimator);
    f("flipForwardAnimator", &PedalHandlerUi::flipForwardAnimator);
    f.Method("StopPedalAnimations", &PedalHandlerUi::StopPedalAnimations);
}

void PedalHandlerUi::StartRotationPedalAttentionAnimation(bool backwardPedalInUse) {
    engine::Animator* wanted = backwardPedalInUse ? flipBackwardAnimator.Get() : flipForwardAnimator.Get();
    engine::Animator* other = backwardPedalInUse ? flipForwardAnimator.Get() : flipBackwardAnimator.Get();
    if (wanted) wanted->SetTrigger("getAttention");
    // Resets the opposite pedal, so that a change of direction does not leave both calling for
    // attention.
    if (other) other->SetTrigger("default");
}

void PedalHandlerUi::StopPedalAnimations() {
    if (flipBackwardAnimator) flipBackwardAnimator->SetTrigger("default");
    if (flipForwardAnimator) flipForwardAnimator->SetTrigger("default");
}

void PedalHandlerUi::Awake() {
    // The first handler to wake keeps the role; a later one does not replace it.
    if (!IPedalHints::Instance) IPedalHints::Instance = this;
}

void PedalHandlerUi::OnDestroy() {
    if (IPedalHints::Instance == this) IPedalHints::Instance = nullptr;
}
