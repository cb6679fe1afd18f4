/*
 * Start puts the wired object in its waiting state, records its pose and switches this trigger's
 * animator off. A matching entry flips the object and starts the animation, and OnCheckpoint
 * undoes both, using the recorded pose. The animator's enabled flag doubles as the record that the
 * animation has been started.
 */
#include "level_objects/ActivateObject.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"

void ActivateObject::Describe(engine::Fields<ActivateObject>& f) {
    f("activeObject", &ActivateObject::activeObject)("theAnimationName", &ActivateObject::theAnimationName);
    f("ignoreCheckpoint", &ActivateObject::ignoreCheckpoint)("activateOrNot", &ActivateObject::activateOrNot);
    f("activateOnlyOnTrain", &ActivateObject::activateOnlyOnTrain);
}

void ActivateObject::Start() {
    engine::GameObject* o = activeObject.Get();
    // With no object wired there is nothing to switch: no checkpoint listener is added and
    // animator_ stays empty.
    if (!o) return;
    o->SetActive(!activateOrNot);
    position_ = o->transform().Position();
    rotation_ = o->transform().Rotation();
    animator_ = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* a = animator_.Get()) {
        a->SetEnabled(false);
        a->Bind();
    }
    LevelController* level = LevelController::Instance;
    if (level && !ignoreCheckpoint) Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ActivateObject::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& by = other.gameObject();
    if (activateOnlyOnTrain ? !by.CompareTag(LevelObjectTags::Train) : !by.CompareTag(LevelObjectTags::Car)) return;
    engine::GameObject* o = activeObject.Get();
    if (!o) return;
    o->SetActive(activateOrNot);
    engine::Animator* a = animator_.Get();
    // A later entry finds the animator enabled and does not restart the clip; OnCheckpoint
    // disables it, which arms it again. An empty name just enables the animator.
    if (a && !a->Enabled()) {
        a->SetEnabled(true);
        if (!theAnimationName.empty()) a->Play(theAnimationName, -1, 0);
    }
}

void ActivateObject::OnCheckpoint() {
    if (engine::Animator* a = animator_.Get()) a->SetEnabled(false);
    if (engine::GameObject* o = activeObject.Get()) {
        o->SetActive(!activateOrNot);
        o->transform().SetPositionAndRotation(position_, rotation_);
    }
}

void ActivateObject::OnDisable() {
    // Disabling the trigger also returns the object to its waiting state, but leaves its pose
    // alone.
    if (engine::GameObject* o = activeObject.Get()) o->SetActive(!activateOrNot);
}
