/*
 * Registers the component with the current physics world on activation and withdraws it on
 * deactivation or destruction.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

ConstantForce::~ConstantForce() {
    // The world clears physics_ on removal, so destruction after a deactivation does not remove it
    // twice.
    if (physics_) physics_->RemoveConstantForce(*this);
}

void ConstantForce::Describe(Fields<ConstantForce>& f) {
    f("force", &ConstantForce::force);
    f("relativeForce", &ConstantForce::relativeForce);
    f("torque", &ConstantForce::torque);
    f("relativeTorque", &ConstantForce::relativeTorque);
}

void ConstantForce::OnActivated() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddConstantForce(*this);
}

void ConstantForce::OnDeactivated() {
    if (physics_) physics_->RemoveConstantForce(*this);
}

}  // namespace engine
