/*
 * Switches an animator between two named animations. A contact tagged as a car plays the changed
 * one, and the level's checkpoint event plays the basic one and clears hasTriggered, so a onlyOnce
 * trigger can work again.
 */
#include "level_objects/ChangeAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"

void ChangeAnimation::Describe(engine::Fields<ChangeAnimation>& f) {
    f("theBasicAnimationName", &ChangeAnimation::theBasicAnimationName);
    f("theAnimationNameToChange", &ChangeAnimation::theAnimationNameToChange)("onlyOnce", &ChangeAnimation::onlyOnce);
}

void ChangeAnimation::Start() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ChangeAnimation::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    engine::Animator* a = animator_.Get();
    // hasTriggered blocks a further entry only with onlyOnce; without it each car contact plays
    // the animation again.
    if (!a || (onlyOnce && hasTriggered)) return;
    hasTriggered = true;
    // Enabled first, since the animator may be switched off until it is needed.
    a->SetEnabled(true);
    a->Play(theAnimationNameToChange, -1, 0);
}

void ChangeAnimation::OnCheckpoint() {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    hasTriggered = false;
    a->SetEnabled(true);
    a->Play(theBasicAnimationName, -1, 0);
}
