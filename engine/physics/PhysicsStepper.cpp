#include "engine/physics/PhysicsStepper.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsColliderSync.h"
#include "engine/physics/PhysicsJoints.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

PhysicsStepper::PhysicsStepper(PhysicsRecords& records, PhysicsColliderSync& colliders, PhysicsBodies& bodies,
                               PhysicsJoints& joints, ContactTracker& tracker, btDiscreteDynamicsWorld& dynamics)
    : records_(records),
      colliders_(colliders),
      bodies_(bodies),
      joints_(joints),
      tracker_(tracker),
      dynamics_(dynamics) {}

void PhysicsStepper::Flush() {
    assert(!inBullet_ && "the physics structure changed inside Bullet's step");
    if (!records_.TakeStructureDirty()) return;
    // Homing may queue bodies; rebuilding queues nothing.
    std::vector<int>& homes = records_.PendingHomes();
    for (std::size_t i = 0; i < homes.size(); ++i) colliders_.Home(homes[i]);
    homes.clear();
    std::vector<int>& rebuilds = records_.PendingRebuilds();
    for (std::size_t i = 0; i < rebuilds.size(); ++i) {
        if (bodies_.Rebuild(rebuilds[i])) joints_.RefreshFrames(rebuilds[i]);
    }
    rebuilds.clear();
    joints_.BuildDirty();
    records_.CheckLinks();
}

void PhysicsStepper::Step() {
    assert(!stepping_ && "the physics step re-entered");
    stepping_ = true;
    const float dt = records_.OwnerWorld().Loop().Clock().fixedDeltaTime;
    Flush();
    colliders_.Sync();
    Flush();
    bodies_.ApplyConstantForces();
    SyncBodies(dt);
    joints_.Sync();
    colliders_.FollowBodies();
    // The poses the step starts from, for frozen axes.
    for (BodyRecord& b : records_.Bodies()) {
        if (b.used) b.stepStart = b.body->getWorldTransform();
    }

    inBullet_ = true;
    dynamics_.stepSimulation(dt, 0, dt);
    inBullet_ = false;

    AfterStep();
    tracker_.Dispatch();
    if (!StepDueThisFrame()) WriteInterpolated(Blend());
    // Changes from here on are the next step's.
    records_.NextStep();
    stepping_ = false;
}

void PhysicsStepper::SyncTransforms() {
    Flush();
    colliders_.Sync();
    Flush();
    SyncBodies(0.0f);
    colliders_.FollowBodies();
    dynamics_.updateAabbs();
}

void PhysicsStepper::SyncBodies(float dt) {
    std::vector<BodyRecord>& bodies = records_.Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (!b.used) continue;
        const Rigidbody* rb = records_.ComponentOf(b);
        if (!rb) continue;
        bodies_.ApplySettings(static_cast<int>(i), *rb);
        TakeMovedPose(b, *rb);
        if (dt > 0) bodies_.Integrate(b, *rb, dt);
        b.stepVelocity = b.body->getLinearVelocity();
        b.stepAngularVelocity = b.body->getAngularVelocity();
    }
}

void PhysicsStepper::TakeMovedPose(BodyRecord& b, const Rigidbody& rb) {
    const Transform& t = rb.transform();
    const std::uint64_t version = t.Version();
    if (version != b.version) {
        b.version = version;
        const btTransform pose = PhysicsPose::Of(t);
        if (b.kinematic) {
            // Moved by code or with its parent: swept there in this step.
            if (!b.hasTarget) {
                b.target = pose;
                b.hasTarget = true;
            }
            b.previous = b.current = pose;
        } else {
            bodies_.SetObjectPose(b, pose, true);
        }
    }
    if (b.hasTarget) {
        b.hasTarget = false;
        if (b.kinematic) {
            // Only the pose: Bullet takes the velocity from the last pose to this one.
            b.body->setWorldTransform(b.target * PhysicsPose::Translation(b.com));
            b.changedStep = records_.StepNumber();
        } else {
            bodies_.SetObjectPose(b, b.target, true);
        }
    }
}

// The one routine that writes physics poses to the objects: parents first (a
// parent's write moves its children), then the versions the objects have now,
// so that a later move by code is told from the physics' own write.
template <class PoseOf>
void PhysicsStepper::WritePoses(PoseWrite how, PoseOf&& poseOf) {
    std::sort(writeOrder_.begin(), writeOrder_.end(), [this](int x, int y) {
        const int dx = records_.BodyAt(x).depth;
        const int dy = records_.BodyAt(y).depth;
        return dx != dy ? dx < dy : x < y;
    });
    for (const int slot : writeOrder_) {
        BodyRecord& b = records_.BodyAt(slot);
        Rigidbody* rb = records_.ComponentOf(b);
        if (!rb) continue;
        switch (how) {
            case PoseWrite::Stepped:
                b.written.Write(rb->transform(), poseOf(b, *rb));
                break;
            case PoseWrite::SteppedAgain:
                b.written.WriteAgain(rb->transform(), poseOf(b, *rb));
                break;
            case PoseWrite::Blended:
                PhysicsPose::Write(rb->transform(), poseOf(b, *rb));
                break;
        }
    }
    for (const int slot : writeOrder_) RecordVersions(records_.BodyAt(slot));
}

void PhysicsStepper::AfterStep() {
    writeOrder_.clear();
    std::vector<BodyRecord>& bodies = records_.Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (!b.used) continue;
        const Rigidbody* rb = records_.ComponentOf(b);
        if (!rb) continue;
        b.driven = false;
        if (b.kinematic) {
            if (!b.writeBack) continue;
        } else {
            bodies_.Settle(b, *rb);
        }
        const btTransform pose = b.ObjectPose();
        b.previous = b.current;
        b.current = pose;
        b.driven = true;
        if (b.writeBack || !PhysicsPose::Same(b.previous, b.current)) {
            b.depth = PhysicsPose::Depth(rb->transform());
            writeOrder_.push_back(static_cast<int>(i));
        }
        b.writeBack = false;
    }
    WritePoses(PoseWrite::Stepped,
               [](const BodyRecord& b, const Rigidbody&) -> const btTransform& { return b.current; });
    // Queries between steps see the new poses.
    dynamics_.updateAabbs();
}

void PhysicsStepper::CollectInterpolated() {
    writeOrder_.clear();
    std::vector<BodyRecord>& bodies = records_.Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = bodies[i];
        if (!b.used || !b.driven) continue;
        const Rigidbody* rb = records_.ComponentOf(b);
        // Untouched since the physics wrote it; a transform moved by code wins.
        if (!rb || rb->interpolation == RigidbodyInterpolation::None || rb->transform().Version() != b.version) {
            continue;
        }
        b.depth = PhysicsPose::Depth(rb->transform());
        writeOrder_.push_back(static_cast<int>(i));
    }
}

void PhysicsStepper::WriteInterpolated(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    CollectInterpolated();
    if (writeOrder_.empty()) return;
    const btScalar dt = records_.OwnerWorld().Loop().Clock().fixedDeltaTime;
    WritePoses(PoseWrite::Blended, [&](const BodyRecord& b, const Rigidbody& rb) {
        btTransform pose;
        if (rb.interpolation == RigidbodyInterpolation::Interpolate) {
            pose.setOrigin(b.previous.getOrigin().lerp(b.current.getOrigin(), alpha));
            pose.setRotation(b.previous.getRotation().slerp(b.current.getRotation(), alpha));
        } else {
            const btScalar ahead = alpha * dt;
            pose.setOrigin(b.current.getOrigin() + b.body->getLinearVelocity() * ahead);
            const btVector3 w = b.body->getAngularVelocity();
            const btScalar angle = w.length() * ahead;
            const btQuaternion turn = angle > 0 ? btQuaternion(w.normalized(), angle) : btQuaternion::getIdentity();
            pose.setRotation(turn * b.current.getRotation());
        }
        return pose;
    });
}

void PhysicsStepper::RecordVersions(BodyRecord& b) {
    const Rigidbody* rb = records_.ComponentOf(b);
    if (!rb) return;
    b.version = rb->transform().Version();
    // Its colliders' versions now, without a walk over them: each still has it while its version is at
    // most the newest one now, which the collider upkeep tells from its own readings.
    b.collidersWritten = Transform::NewestVersion();
}

bool PhysicsStepper::StepDueThisFrame() const {
    // The frame loop's own test for another fixed step.
    const TimeState& clock = records_.OwnerWorld().Loop().Clock();
    return clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9;
}

float PhysicsStepper::Blend() const {
    const TimeState& clock = records_.OwnerWorld().Loop().Clock();
    return static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime);
}

void PhysicsStepper::BeginFrame() {
    if (StepDueThisFrame()) {
        // The fixed updates see the physics poses, not the blended ones: the step's own write again.
        CollectInterpolated();
        WritePoses(PoseWrite::SteppedAgain,
                   [](const BodyRecord& b, const Rigidbody&) -> const btTransform& { return b.current; });
    } else {
        WriteInterpolated(Blend());
    }
}

}  // namespace engine
