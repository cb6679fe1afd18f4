#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

class HingeJoint;

/// Bullet's side of the hinge joints: a six-axis constraint free only about
/// the frame's x axis, with the spring, limits and motor on that axis. The
/// frames are kept relative to the bodies' objects and handed to Bullet
/// relative to their centres of mass. A joint whose body or connected body
/// is not simulated waits; it is made again when its anchor, axis or
/// connected body changes, and when one of its bodies leaves and comes back.
class PhysicsJoints {
public:
    using JointRecord = PhysicsRecords::JointRecord;

    PhysicsJoints(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics);

    void Add(HingeJoint& joint);
    void Remove(HingeJoint& joint);
    /// Takes every joint out of Bullet and clears the components' links.
    void RemoveAll();
    /// Joints waiting for a body try again at the next flush.
    void RetryWaiting();
    /// A body leaves: its joints go, to be made again.
    void DropJointsOf(int bodySlot);
    /// A body's centre of mass moved: its joints' frames follow.
    void RefreshFrames(int bodySlot);
    /// Makes the joints that wait to be made.
    void BuildDirty();
    /// Follows what code changed since the last step.
    void Sync();

    /// Degrees from the rest pose, and degrees per second, about the axis.
    float Angle(const HingeJoint& joint) const;
    float Velocity(const HingeJoint& joint) const;

private:
    void Build(int slot);
    void Drop(JointRecord& j);
    void ApplyDrive(JointRecord& j);

    PhysicsRecords& records_;
    btDiscreteDynamicsWorld& dynamics_;
};

}  // namespace engine
