/*
 * Declares a component whose one wired method releases the rigid body beside it.
 */
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

/// A body that scene wiring lets fall.
class FreeRigidBody : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FreeRigidBody>& f) {
        f.Method("FreeTheRigidBody", &FreeRigidBody::FreeTheRigidBody);
    }

    void FreeTheRigidBody();

protected:
    void Start() override;

private:
    // Cached by Start, and looked up again by FreeTheRigidBody while empty.
    engine::Ref<engine::Rigidbody> body_;
};
