#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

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

Vector3 Rigidbody::Velocity() const { return physics_ ? physics_->BodyVelocity(slot_) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (physics_) {
        physics_->SetBodyVelocity(slot_, velocity);
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return physics_ ? physics_->BodyAngularVelocity(slot_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (physics_) {
        physics_->SetBodyAngularVelocity(slot_, angularVelocity);
    } else {
        angularVelocity_ = angularVelocity;
    }
}

Vector3 Rigidbody::Position() const { return physics_ ? physics_->BodyPosition(slot_) : transform().Position(); }

void Rigidbody::SetPosition(const Vector3& position) {
    if (physics_) {
        physics_->TeleportBody(slot_, &position, nullptr);
    } else {
        transform().SetPosition(position);
    }
}

Quaternion Rigidbody::Rotation() const { return physics_ ? physics_->BodyRotation(slot_) : transform().Rotation(); }

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (physics_) {
        physics_->TeleportBody(slot_, nullptr, &rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

Vector3 Rigidbody::CenterOfMass() const {
    if (physics_) return physics_->BodyCenterOfMass(slot_);
    return centerOfMassSet_ ? centerOfMass_ : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& localCenter) {
    centerOfMassSet_ = true;
    centerOfMass_ = localCenter;
    if (physics_) physics_->MarkBodyShapeDirty(slot_);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3::zero();
    if (physics_) physics_->MarkBodyShapeDirty(slot_);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return physics_ ? physics_->BodyWorldCenterOfMass(slot_) : Position() + Rotation() * CenterOfMass();
}

Vector3 Rigidbody::InertiaTensor() const { return physics_ ? physics_->BodyInertia(slot_) : Vector3::one(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (physics_) physics_->AddBodyForce(slot_, force, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!physics_) return;
    physics_->AddBodyForce(slot_, force, mode);
    physics_->AddBodyTorque(slot_, Vector3::Cross(position - physics_->BodyWorldCenterOfMass(slot_), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (physics_) physics_->AddBodyTorque(slot_, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

void Rigidbody::MovePosition(const Vector3& position) {
    if (physics_) {
        physics_->MoveBody(slot_, &position, nullptr);
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (physics_) {
        physics_->MoveBody(slot_, nullptr, &rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!physics_) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
    return physics_->BodyVelocity(slot_) +
           Vector3::Cross(physics_->BodyAngularVelocity(slot_), worldPoint - physics_->BodyWorldCenterOfMass(slot_));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(Position() + Rotation() * localPoint);
}

void Rigidbody::Sleep() {
    if (physics_) physics_->SleepBody(slot_);
}

void Rigidbody::WakeUp() {
    if (physics_) physics_->WakeBody(slot_);
}

bool Rigidbody::IsSleeping() const { return physics_ && physics_->BodySleeping(slot_); }

}  // namespace engine
