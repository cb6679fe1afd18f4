/*
 * Lets a car, or a train if allowed, set off a hinged object once: blocking objects are switched
 * off and the hinge takes axisValues. Start records the pose and hinge axis, and OnCheckpoint puts
 * both back, shows the removed objects and re-arms the trigger.
 */
#include "level_objects/FreeHingeObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"
#include "level_objects/ObjectPool.h"

void FreeHingeObject::Start() {
    hinge_ = GetComponent<engine::HingeJoint>();
    // Saved before a contact can replace the axis, as OnCheckpoint needs the original.
    if (engine::HingeJoint* h = hinge_.Get()) startAxis_ = h->axis;
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
    startPos_ = transform().Position();
    startRot_ = transform().Rotation();
    hasTriggered = false;
}

void FreeHingeObject::OnTriggerEnter(engine::Collider& other) {
    if (hasTriggered) return;
    const engine::GameObject& o = other.gameObject();
    if (!o.CompareTag(LevelObjectTags::Car) && !(AllowTrainActivation && o.CompareTag(LevelObjectTags::Train))) return;
    hasTriggered = true;
    if (engine::GameObject* r = RemoveThisObject.Get()) r->SetActive(false);
    if (engine::GameObject* r = RemoveWithExplosionObject.Get()) {
        r->SetActive(false);
        // The planks appear where the removed object stood; its transform can still be read once
        // it is inactive.
        if (ShouldShowPlankEffect && ObjectPool::Instance)
            ObjectPool::Instance->SetPlankBreaks(r->transform().Position(), 1, true);
    }
    if (engine::HingeJoint* h = hinge_.Get()) h->axis = axisValues;
}

void FreeHingeObject::OnCheckpoint() {
    transform().SetPositionAndRotation(startPos_, startRot_);
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) {
        // The body gets the pose as well as the transform, so that physics does not carry on from
        // the old one; zeroed velocities stop it swinging on after the reset.
        rb->SetPosition(startPos_);
        rb->SetRotation(startRot_);
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
    }
    if (engine::GameObject* r = RemoveThisObject.Get()) r->SetActive(true);
    if (engine::GameObject* r = RemoveWithExplosionObject.Get()) r->SetActive(true);
    // The axis it started with, not a made-up one.
    if (engine::HingeJoint* h = hinge_.Get()) h->axis = startAxis_;
    hasTriggered = false;
}
