#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {

template <class T>
class Fields;
class PhysicsWorld;

/// Joins the body on this object (it needs one) to `connectedBody`, or to the
/// world when none, so that they only turn about one axis through one point.
/// The pose at which the joint is made is its rest pose: angle 0. The two
/// joined bodies do not collide with each other. Changing the anchor, the
/// axis or the connected body makes the joint again (from the current pose).
class HingeJoint final : public Component {
public:
    ~HingeJoint() override;
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"anchor", -1e5, 1e5},
        {"spring.spring", 0, 1e9},
        {"spring.damper", 0, 1e9},
        {"limits.min", -360, 360},
        {"limits.max", -360, 360},
        {"motor.force", 0, 1e9},
        {"motor.targetVelocity", -1e5, 1e5},
    };
    static void Describe(Fields<HingeJoint>& f);

    Ref<Rigidbody> connectedBody;
    /// Point and axis in this object's local space.
    Vector3 anchor = Vector3::zero();
    Vector3 axis = Vector3::right();
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;

    /// Degrees turned from the rest pose about the axis; 0 while the joint is not made.
    float Angle() const;
    /// Degrees per second about the axis, this body relative to the connected one.
    float Velocity() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsRecords;
    PhysicsWorld* physics_ = nullptr;  // cleared by the physics world when either goes
    int slot_ = -1;
};

}  // namespace engine
