/*
 * Switches a held body over to free fall when FreeTheRigidBody is called.
 */
#include "level_objects/FreeRigidBody.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

void FreeRigidBody::Start() { body_ = GetComponent<engine::Rigidbody>(); }

void FreeRigidBody::FreeTheRigidBody() {
    // Covers a call that arrives before Start; without a body nothing happens.
    if (!body_) body_ = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* rb = body_.Get();
    if (!rb) return;
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->constraints = engine::RigidbodyConstraints::None;
}
