/*
 * Plays a named animation when the car enters the trigger and, unless told to ignore them, resets
 * it at checkpoints. The animator's enabled state doubles as the memory of having been triggered:
 * Start clears it, the trigger sets it and a checkpoint clears it again. Without an animator both
 * handlers do nothing.
 */
#include "level_objects/ActivateAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"

void ActivateAnimation::Describe(engine::Fields<ActivateAnimation>& f) {
    f("theAnimationName", &ActivateAnimation::theAnimationName)("onlyOnce", &ActivateAnimation::onlyOnce);
    f("ignoreCheckpoint", &ActivateAnimation::ignoreCheckpoint);
}

bool ActivateAnimation::AnimatorIsPlaying(const engine::Animator& animator) {
    const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    return info.length > info.normalizedTime;
}

void ActivateAnimation::Start() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* a = animator_.Get()) {
        a->SetEnabled(false);
        a->Bind();
    }
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ActivateAnimation::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    engine::Animator* a = animator_.Get();
    if (!a) return;
    // An enabled animator has been triggered already, so with onlyOnce set further entries are
    // ignored until a checkpoint disables it.
    if (a->Enabled() && (AnimatorIsPlaying(*a) || onlyOnce)) return;
    a->SetEnabled(true);
    a->Play(theAnimationName, -1, 0);
}

void ActivateAnimation::OnCheckpoint() {
    if (ignoreCheckpoint) return;
    engine::Animator* a = animator_.Get();
    if (!a) return;
    // The animation is put back to its start before the animator is switched off, which also lets
    // an onlyOnce object be triggered again.
    a->Play(theAnimationName, -1, 0);
    a->SetEnabled(false);
}
