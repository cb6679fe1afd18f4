#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;
class PhysicsWorld;

/// A body moved by the physics. The colliders on its object and on the objects
/// below it (up to the next body) are its shape.
///
/// The settings below are read by the physics at every step. Forces added
/// between two steps pile up and act in the next one. Drag multiplies the
/// velocity by 1 / (1 + drag * step) at each step; position constraints freeze
/// world axes, rotation constraints the body's own axes. A kinematic body is moved only by code: MovePosition and
/// MoveRotation, or its transform (also through a parent), are swept in the next step so that it pushes what it meets.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    static void Describe(Fields<Rigidbody>& f);

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// Radians per second; faster turning is cut back at each step.
    float maxAngularVelocity = 7.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// The body's pose as of the last step (its object's origin, not the
    /// centre of mass). Setting it teleports the body; the object follows at
    /// the end of the next step.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);

    /// The centre of mass relative to the object, in its local axes. By
    /// default the volume-weighted centre of the solid colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& localCenter);
    /// Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    /// Diagonal inertia in the object's local axes.
    Vector3 InertiaTensor() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force given in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force, plus the torque it has about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Moves a kinematic body to the pose in the next step, sweeping through
    /// the way; a dynamic body is teleported there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    /// Velocity of a point given in the body's local space.
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsRecords;
    friend class PhysicsBodies;
    PhysicsWorld* physics_ = nullptr;  // cleared by the physics world when either goes
    int slot_ = -1;
    // Kept while the body is not simulated (inactive object, no physics world).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_;
};

}  // namespace engine
