#pragma once

#include <btBulletDynamicsCommon.h>
#include <vector>

#include "engine/physics/PhysicsRecords.h"

namespace engine {

class ContactTracker;
class PhysicsBodies;
class PhysicsColliderSync;
class PhysicsJoints;
class Rigidbody;

/// The order of a physics step, and the poses it writes back:
///   1. the structure is flushed (colliders placed, compounds rebuilt, joints
///      made) and what code changed is pushed to Bullet: colliders, then
///      constant forces, then bodies (a moved dynamic body is teleported, a
///      moved kinematic one swept to its new pose in this step), then joints;
///   2. Bullet steps once, recording the contacts;
///   3. the bodies settle (frozen axes), write their pose to their objects,
///      parents first, and the contacts are delivered;
///   4. between steps, interpolating bodies write blended poses, and before
///      the fixed updates the physics poses again.
class PhysicsStepper {
public:
    using BodyRecord = PhysicsRecords::BodyRecord;

    PhysicsStepper(PhysicsRecords& records, PhysicsColliderSync& colliders, PhysicsBodies& bodies,
                   PhysicsJoints& joints, ContactTracker& tracker, btDiscreteDynamicsWorld& dynamics);

    /// Takes the pending structure changes.
    void Flush();
    /// Pushes transforms moved by code now instead of at the next step.
    void SyncTransforms();
    /// Room to write the poses of this many bodies.
    void ReserveBodies(std::size_t bodies) { writeOrder_.reserve(bodies); }
    void Step();
    /// At the start of a frame: the poses the fixed updates or the frame should see.
    void BeginFrame();

private:
    void SyncBodies(float dt);
    void TakeMovedPose(BodyRecord& b, const Rigidbody& rb);
    void AfterStep();
    void CollectInterpolated();
    void WriteInterpolated(float alpha);
    enum class PoseWrite {
        Stepped,       // the step's pose, kept with what it made
        SteppedAgain,  // the step's pose once more: put back when nothing it was worked out from moved
        Blended,       // a pose between steps
    };
    template <class PoseOf>
    void WritePoses(PoseWrite how, PoseOf&& poseOf);
    void RecordVersions(BodyRecord& b);
    bool StepDueThisFrame() const;
    float Blend() const;

    PhysicsRecords& records_;
    PhysicsColliderSync& colliders_;
    PhysicsBodies& bodies_;
    PhysicsJoints& joints_;
    ContactTracker& tracker_;
    btDiscreteDynamicsWorld& dynamics_;
    std::vector<int> writeOrder_;  // bodies whose pose is written, kept for reuse
    bool stepping_ = false;        // in Step, contacts' calls included
    bool inBullet_ = false;        // in Bullet's step
};

}  // namespace engine
