/*
 * Forwards a body's calls to the physics world it is linked to, and falls back on its stored
 * values or its transform while `physics_` is null. Activation asks the current physics world to
 * take the body in; deactivation and destruction ask for its removal. Forces and torques pass a
 * size check first and are dropped without a link, whereas velocities, poses and the centre of
 * mass can be set at any time.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

// Lists the public settings only; velocities and a chosen centre of mass stay out.
void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f("mass", &Rigidbody::mass);
    f("drag", &Rigidbody::drag);
    f("angularDrag", &Rigidbody::angularDrag);
    f("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    f("useGravity", &Rigidbody::useGravity);
    f("isKinematic", &Rigidbody::isKinematic);
    f("interpolation", &Rigidbody::interpolation);
    f("constraints", &Rigidbody::constraints);
    f("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

void Rigidbody::OnActivated() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddBody(*this);
}

void Rigidbody::OnDeactivated() {
    if (physics_) physics_->RemoveBody(*this);
}

Vector3 Rigidbody::Velocity() const { return physics_ ? physics_->BodyVelocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (physics_) {
        physics_->SetBodyVelocity(*this, velocity);
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return physics_ ? physics_->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (physics_) {
        physics_->SetBodyAngularVelocity(*this, angularVelocity);
    } else {
        angularVelocity_ = angularVelocity;
    }
}

Vector3 Rigidbody::Position() const { return physics_ ? physics_->BodyPosition(*this) : transform().Position(); }

void Rigidbody::SetPosition(const Vector3& position) {
    if (physics_) {
        physics_->TeleportBody(*this, &position, nullptr);
    } else {
        transform().SetPosition(position);
    }
}

Quaternion Rigidbody::Rotation() const { return physics_ ? physics_->BodyRotation(*this) : transform().Rotation(); }

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (physics_) {
        physics_->TeleportBody(*this, nullptr, &rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

// An unlinked body knows only a centre set by code; with none set it answers the object's origin,
// since the colliders are not consulted here.
Vector3 Rigidbody::CenterOfMass() const {
    if (physics_) return physics_->BodyCenterOfMass(*this);
    return centerOfMassSet_ ? centerOfMass_ : Vector3::zero();
}

// The flag tells a centre chosen at the origin from none chosen, as both store zero. For a linked
// body this queues a rebuild of its shape.
void Rigidbody::SetCenterOfMass(const Vector3& localCenter) {
    centerOfMassSet_ = true;
    centerOfMass_ = localCenter;
    if (physics_) physics_->MarkBodyShapeDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3::zero();
    if (physics_) physics_->MarkBodyShapeDirty(*this);
}

// The local centre is turned but not scaled: an unlinked, unrotated body at (1, 0, 0) with centre
// (0, 2, 0) gives (1, 2, 0).
Vector3 Rigidbody::WorldCenterOfMass() const {
    return physics_ ? physics_->BodyWorldCenterOfMass(*this) : Position() + Rotation() * CenterOfMass();
}

// Unlinked, the answer is (1, 1, 1) whatever the mass.
Vector3 Rigidbody::InertiaTensor() const { return physics_ ? physics_->BodyInertia(*this) : Vector3::one(); }

// One bad component refuses the whole vector. The flag is shared by forces, torques and positions
// and is not reset here, so a bad push repeated at every step logs one error, not a flood.
bool Rigidbody::Usable(const Vector3& push, const char* what) {
    const auto fine = [](float v) { return std::isfinite(v) && std::fabs(v) <= MaxPush; };
    if (fine(push.x) && fine(push.y) && fine(push.z)) return true;
    if (!pushRefused_) {
        pushRefused_ = true;
        char text[160];
        std::snprintf(text, sizeof text, "(%g, %g, %g) refused: each component must be a number within +-%g", push.x,
                      push.y, push.z, MaxPush);
        Log::Error("Rigidbody on \"" + gameObject().Name() + "\": " + what + " " + text);
    }
    return false;
}

// The link is tested first, so a push on an unlinked body is dropped without an error.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (physics_ && Usable(force, "force")) physics_->AddBodyForce(*this, force, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

// Both vectors are checked before anything is added, so a refused position cannot leave the force
// acting without its torque. An arm of (1, 0, 0) from the centre of mass and a force of (0, 10, 0)
// give the torque (0, 0, 10).
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!physics_ || !Usable(force, "force") || !Usable(position, "force position")) return;
    physics_->AddBodyForce(*this, force, mode);
    physics_->AddBodyTorque(*this, Vector3::Cross(position - physics_->BodyWorldCenterOfMass(*this), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (physics_ && Usable(torque, "torque")) physics_->AddBodyTorque(*this, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

// Without a link there is no step to sweep the body, so its transform is set at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (physics_) {
        physics_->MoveBody(*this, &position, nullptr);
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (physics_) {
        physics_->MoveBody(*this, nullptr, &rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

// Adds the turning part, angular velocity cross the arm from the centre of mass, to the linear
// velocity. Turning at (0, 2, 0), a point (0, 0, 3) from the centre gains (6, 0, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!physics_) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
    return physics_->BodyVelocity(*this) +
           Vector3::Cross(physics_->BodyAngularVelocity(*this), worldPoint - physics_->BodyWorldCenterOfMass(*this));
}

// The local point is measured from the object's origin, not the centre of mass, and takes no
// scale.
Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(Position() + Rotation() * localPoint);
}

void Rigidbody::Sleep() {
    if (physics_) physics_->SleepBody(*this);
}

void Rigidbody::WakeUp() {
    if (physics_) physics_->WakeBody(*this);
}

bool Rigidbody::IsSleeping() const { return physics_ && physics_->BodySleeping(*this); }

}  // namespace engine
