/*
 * Turns hinge components into Bullet constraints held in joint records and keeps the two in step.
 * Structural changes leave records marked dirty; BuildDirty or Sync later passes them to Build,
 * which drops any old constraint, makes a new one and ends with ApplyDrive for limits, spring and
 * motor. A record also copies the settings it was built from, and Sync compares these with the
 * component to choose between a rebuild and a new drive. The record owns the constraint while
 * Bullet holds a plain pointer, so Drop removes it from the world before freeing it.
 */
#include "engine/physics/PhysicsJoints.h"

#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

PhysicsJoints::PhysicsJoints(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics)
    : records_(records), dynamics_(dynamics) {}

void PhysicsJoints::Add(HingeJoint& joint) {
    if (records_.Link(joint) >= 0) records_.MarkStructureDirty();
}

void PhysicsJoints::Remove(HingeJoint& joint) {
    const int slot = records_.Unlink(joint);
    if (slot < 0) return;
    // The record stays readable after unlinking, so the constraint must go before the slot is
    // freed.
    Drop(records_.JointAt(slot));
    records_.FreeJoint(slot);
}

void PhysicsJoints::RemoveAll() {
    for (JointRecord& j : records_.Joints()) {
        if (!j.used) continue;
        Drop(j);
        if (HingeJoint* joint = records_.ComponentOf(j)) records_.Unlink(*joint);
    }
}

void PhysicsJoints::RetryWaiting() {
    for (JointRecord& j : records_.Joints()) {
        // Only marks the record; the constraint is made by a later BuildDirty or Sync.
        if (j.used && !j.constraint) j.dirty = true;
    }
}

void PhysicsJoints::Drop(JointRecord& j) {
    if (j.constraint) {
        dynamics_.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    // No slot is -1; for bodyB on a built joint it also means the hinge is fixed to the world.
    j.bodyA = j.bodyB = -1;
}

void PhysicsJoints::DropJointsOf(int bodySlot) {
    for (JointRecord& j : records_.Joints()) {
        if (!j.used || !j.constraint || (j.bodyA != bodySlot && j.bodyB != bodySlot)) continue;
        // Drop clears both body slots, so the test above has to come first.
        Drop(j);
        j.dirty = true;
        records_.MarkStructureDirty();
    }
}

void PhysicsJoints::RefreshFrames(int bodySlot) {
    for (JointRecord& j : records_.Joints()) {
        if (!j.used || !j.constraint || (j.bodyA != bodySlot && j.bodyB != bodySlot)) continue;
        const PhysicsRecords::BodyRecord& a = records_.BodyAt(j.bodyA);
        // Bullet's body frames sit at the centre of mass, so the stored frames are shifted by
        // minus that offset. With the centre at (0, 1, 0), an anchor at the object's origin
        // becomes (0, -1, 0).
        const btTransform frameB =
            j.bodyB >= 0 ? PhysicsPose::Translation(-records_.BodyAt(j.bodyB).com) * j.frameB : j.frameB;
        j.constraint->setFrames(PhysicsPose::Translation(-a.com) * j.frameA, frameB);
    }
}

void PhysicsJoints::BuildDirty() {
    std::vector<JointRecord>& joints = records_.Joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        if (joints[i].used && joints[i].dirty) Build(static_cast<int>(i));
    }
}

void PhysicsJoints::Build(int slot) {
    JointRecord& j = records_.JointAt(slot);
    if (!j.used) return;
    // Cleared before the early returns below: a joint that cannot be built yet is not tried every
    // step, but waits until RetryWaiting marks it again.
    j.dirty = false;
    Drop(j);
    const HingeJoint* joint = records_.ComponentOf(j);
    if (!joint) return;
    const Rigidbody* a = joint->GetComponent<Rigidbody>();
    const int slotA = records_.SlotOf(a);
    if (slotA < 0) return;
    const Rigidbody* connected = joint->connectedBody.Get();
    const int slotB = records_.SlotOf(connected);
    // A connected body that exists but is not simulated: wait for it.
    if (connected && slotB < 0) return;

    PhysicsRecords::BodyRecord& bodyA = records_.BodyAt(slotA);
    j.bodyA = slotA;
    j.bodyAId = a->Id();
    j.bodyB = slotB;
    j.connectedId = joint->connectedBody.Id();
    j.anchor = joint->anchor;
    j.axis = joint->axis;

    const Vector3 scale = a->transform().LossyScale();
    btVector3 axis = BulletConvert::ToBt(joint->axis);
    // A near-zero axis cannot be normalised, so it falls back to x.
    if (axis.length2() < btScalar(1e-12)) axis = btVector3(1, 0, 0);
    axis.normalize();
    // The hinge turns about the frame's x axis.
    j.frameA = btTransform(shortestArcQuat(btVector3(1, 0, 0), axis),
                           BulletConvert::ToBt(Vector3::Scale(joint->anchor, scale)));
    // Both frames come from this one world frame, so the pose at build time is the hinge's zero
    // angle, and a rebuild sets a new zero.
    const btTransform world = bodyA.ObjectPose() * j.frameA;
    btRigidBody* other = &btTypedConstraint::getFixedBody();
    btTransform frameB = world;
    if (connected) {
        PhysicsRecords::BodyRecord& bodyB = records_.BodyAt(slotB);
        j.frameB = bodyB.ObjectPose().inverse() * world;
        frameB = PhysicsPose::Translation(-bodyB.com) * j.frameB;
        other = bodyB.body.get();
    } else {
        j.frameB = world;
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *bodyA.body, *other, PhysicsPose::Translation(-bodyA.com) * j.frameA, frameB);
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet reads a lower limit above the upper one as a free axis: x (1 over -1) turns freely,
    // while y and z, at 0 and 0, are locked like the three linear axes.
    c.setAngularLowerLimit(btVector3(1, 0, 0));
    c.setAngularUpperLimit(btVector3(-1, 0, 0));
    ApplyDrive(j);
    // The true flag turns off collisions between the two linked bodies.
    dynamics_.addConstraint(&c, true);
    bodyA.body->activate(true);
}

void PhysicsJoints::ApplyDrive(JointRecord& j) {
    const HingeJoint* joint = records_.ComponentOf(j);
    if (!joint || !j.constraint) return;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    j.useLimits = joint->useLimits;
    j.limits = joint->limits;
    j.useSpring = joint->useSpring;
    j.spring = joint->spring;
    j.useMotor = joint->useMotor;
    j.motor = joint->motor;
    if (j.useLimits) {
        // Axis 3 is the first angular one, after linear axes 0 to 2. Limits of -45 and 90 degrees
        // become about -0.785 and 1.571 radians.
        c.setLimit(3, j.limits.min * Mathf::Deg2Rad, j.limits.max * Mathf::Deg2Rad);
    } else {
        c.setLimit(3, 1, -1);
    }
    c.enableSpring(3, j.useSpring);
    if (j.useSpring) {
        c.setStiffness(3, j.spring.spring);
        c.setDamping(3, j.spring.damper);
        c.setEquilibriumPoint(3, j.spring.targetPosition * Mathf::Deg2Rad);
    }
    c.enableMotor(3, j.useMotor);
    if (j.useMotor) {
        c.setTargetVelocity(3, j.motor.targetVelocity * Mathf::Deg2Rad);
        c.setMaxMotorForce(3, j.motor.force);
    }
    // A sleeping body would not react to the new drive until something else woke it.
    if (j.bodyA >= 0) records_.BodyAt(j.bodyA).body->activate(true);
}

void PhysicsJoints::Sync() {
    std::vector<JointRecord>& joints = records_.Joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        JointRecord& j = joints[i];
        if (!j.used) continue;
        const HingeJoint* joint = records_.ComponentOf(j);
        if (!joint) continue;
        if (j.dirty) {
            Build(static_cast<int>(i));
            continue;
        }
        if (!j.constraint) continue;
        // The last test catches a connected body that no longer resolves although its id still
        // matches; Build then ties the hinge to the world.
        if (!(joint->anchor == j.anchor) || !(joint->axis == j.axis) || joint->connectedBody.Id() != j.connectedId ||
            (j.bodyB >= 0 && !joint->connectedBody.Get())) {
            Build(static_cast<int>(i));
        } else if (joint->useLimits != j.useLimits || !(joint->limits == j.limits) || joint->useSpring != j.useSpring ||
                   !(joint->spring == j.spring) || joint->useMotor != j.useMotor || !(joint->motor == j.motor)) {
            ApplyDrive(j);
        }
    }
}

float PhysicsJoints::Angle(const HingeJoint& joint) const {
    const JointRecord& j = records_.Of(joint);
    if (!j.constraint) return 0.0f;
    // Recomputes the joint's frames from the bodies' current poses, as they may have moved since
    // the solver last did.
    j.constraint->calculateTransforms();
    return j.constraint->getAngle(0) * Mathf::Rad2Deg;
}

float PhysicsJoints::Velocity(const HingeJoint& joint) const {
    const JointRecord& j = records_.Of(joint);
    if (!j.constraint) return 0.0f;
    j.constraint->calculateTransforms();
    const btVector3 axis = j.constraint->getAxis(0);
    btVector3 relative = j.constraint->getRigidBodyA().getAngularVelocity();
    // Body A's spin as seen from body B: 2 and 0.5 radians per second about the axis give 1.5, or
    // about 86 degrees per second.
    relative -= j.constraint->getRigidBodyB().getAngularVelocity();
    return relative.dot(axis) * Mathf::Rad2Deg;
}

}  // namespace engine
