#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class ConstantForce;
class Rigidbody;

/// Bullet's side of the bodies: one Bullet body each, whose compound holds
/// the body's solid colliders. Keeps its mass, centre of mass, inertia,
/// frozen axes, kind and collision detection as the component says, and
/// moves it the usual engine's way rather than Bullet's: the forces piled up
/// between steps (one sum per force mode), gravity, drag and the angular
/// speed limit are applied to the velocities before each step, and frozen
/// axes are held exactly after it. Constant forces push their body here too.
class PhysicsBodies {
public:
    using BodyRecord = PhysicsRecords::BodyRecord;

    PhysicsBodies(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity) { gravity_ = gravity; }

    /// Gives the body its Bullet body at its object's pose; its compound is
    /// built at the next flush. -1 when it already has one.
    int Add(Rigidbody& rb);
    /// Takes the body's link away; it comes back at rest. The slot it had, -1 when none here.
    int Unlink(Rigidbody& rb);
    /// Takes the body out of Bullet and frees its record; its colliders and joints left first.
    void Free(int slot);
    /// Takes every body out of Bullet and clears the components' links.
    void RemoveAll();

    /// Builds a queued body's compound, centre of mass and inertia again;
    /// false when none was due.
    bool Rebuild(int slot);
    /// Applies what changed in the component's settings: kind, mass, frozen axes, detection.
    void ApplySettings(int slot, const Rigidbody& rb);
    /// Sets the body's object pose; a teleport also drops the motion between steps and wakes it.
    void SetObjectPose(BodyRecord& b, const btTransform& pose, bool teleport);
    /// The pushes since the last step, gravity, drag and the angular speed limit, into the velocities.
    void Integrate(BodyRecord& b, const Rigidbody& rb, float dt);
    /// After Bullet's step: frozen axes hold exactly, whatever the solver did; the angular speed limit holds.
    void Settle(BodyRecord& b, const Rigidbody& rb);

    // For the components. What reads or pushes one body works on its record
    // (PhysicsRecords::Of gives it) and is inline: the cars call these for
    // every wheel at every step.
    static Vector3 Velocity(const BodyRecord& b) { return BulletConvert::ToVector3(b.body->getLinearVelocity()); }
    static Vector3 AngularVelocity(const BodyRecord& b) {
        return BulletConvert::ToVector3(b.body->getAngularVelocity());
    }
    static Vector3 Position(const BodyRecord& b) { return BulletConvert::ToVector3(b.ObjectPose().getOrigin()); }
    static Quaternion Rotation(const BodyRecord& b) {
        return BulletConvert::ToQuaternion(b.ObjectPose().getRotation());
    }
    static Vector3 CenterOfMass(const BodyRecord& b) { return BulletConvert::ToVector3(b.com); }
    static Vector3 WorldCenterOfMass(const BodyRecord& b) {
        return BulletConvert::ToVector3(b.body->getWorldTransform().getOrigin());
    }
    static Vector3 Inertia(const BodyRecord& b) { return BulletConvert::ToVector3(b.inertia * b.mass); }
    static void AddForce(BodyRecord& b, const Vector3& force, ForceMode mode) {
        b.linear.For(mode) += BulletConvert::ToBt(force);
        b.pending = true;
    }
    static void AddTorque(BodyRecord& b, const Vector3& torque, ForceMode mode) {
        b.angular.For(mode) += BulletConvert::ToBt(torque);
        b.pending = true;
    }
    static bool Sleeping(const BodyRecord& b) { return b.body->getActivationState() == ISLAND_SLEEPING; }
    void SetVelocity(const Rigidbody& rb, const Vector3& velocity);
    void SetAngularVelocity(const Rigidbody& rb, const Vector3& angularVelocity);
    void Teleport(const Rigidbody& rb, const Vector3* position, const Quaternion* rotation);
    void Move(const Rigidbody& rb, const Vector3* position, const Quaternion* rotation);
    void Sleep(const Rigidbody& rb);
    void Wake(const Rigidbody& rb);

    void AddConstantForce(ConstantForce& force);
    void RemoveConstantForce(ConstantForce& force);
    /// Each constant force pushes its body for the coming step.
    void ApplyConstantForces();
    /// Clears the constant forces' links.
    void ReleaseConstantForces();

private:
    void Teleport(BodyRecord& b, const Vector3* position, const Quaternion* rotation);
    void ApplyMass(BodyRecord& b);
    void ApplyConstraints(BodyRecord& b);
    void ApplyDetection(BodyRecord& b);
    void SetKinematic(BodyRecord& b, bool kinematic);

    PhysicsRecords& records_;
    btDiscreteDynamicsWorld& dynamics_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
