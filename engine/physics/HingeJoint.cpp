/*
 * Ties a hinge's place in the physics world to the component's activation, and asks that world for
 * angle and speed.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

HingeJoint::~HingeJoint() {
    // Null once the world has let go of the joint, so nothing is removed twice.
    if (physics_) physics_->RemoveJoint(*this);
}

// Limits refers to these names, with a dot before a nested field, so rename both together.
void HingeJoint::Describe(Fields<HingeJoint>& f) {
    f("connectedBody", &HingeJoint::connectedBody);
    f("anchor", &HingeJoint::anchor);
    f("axis", &HingeJoint::axis);
    f("useSpring", &HingeJoint::useSpring);
    f("spring", &HingeJoint::spring);
    f("useLimits", &HingeJoint::useLimits);
    f("limits", &HingeJoint::limits);
    f("useMotor", &HingeJoint::useMotor);
    f("motor", &HingeJoint::motor);
}

void HingeJoint::OnActivated() {
    // With no current world the joint stays unmade, and Angle and Velocity give 0.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddJoint(*this);
}

void HingeJoint::OnDeactivated() {
    if (physics_) physics_->RemoveJoint(*this);
}

float HingeJoint::Angle() const { return physics_ ? physics_->JointAngle(*this) : 0.0f; }

float HingeJoint::Velocity() const { return physics_ ? physics_->JointVelocity(*this) : 0.0f; }

}  // namespace engine
