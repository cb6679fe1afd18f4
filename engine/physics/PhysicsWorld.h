#pragma once

#include <btBulletDynamicsCommon.h>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/CountedBroadphase.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsColliderSync.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsJoints.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsStepper.h"
#include "engine/physics/SequentialSolver.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;
class GameObject;
class Collider;
class Rigidbody;
class HingeJoint;
class ConstantForce;

/// The physics of one world: a Bullet world that the bodies, colliders,
/// joints and constant forces of the world's active objects take part in.
/// It runs after the fixed updates of each step (PhysicsStepper has the
/// order): what code changed is pushed to Bullet, the forces piled up since
/// the last step are applied the usual engine's way, Bullet steps once, the
/// bodies write their pose to their objects and the contacts are delivered.
///
/// Its parts, each over the shared records (PhysicsRecords, which also links
/// records, components and Bullet's objects): colliders (PhysicsColliderSync),
/// bodies and forces (PhysicsBodies), hinge joints (PhysicsJoints), the step
/// and its write-back (PhysicsStepper), Bullet's hooks (PhysicsHooks),
/// contacts (ContactTracker) and queries (PhysicsQueries).
///
/// Make it after its world and destroy it before: it is the world's physics
/// system (World::System<PhysicsWorld>) for its lifetime, one per world.
/// Components made while it lives join it when their object is active, and
/// those already active when it is made join at once.
class PhysicsWorld final : private WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics made for `world`, or null.
    static PhysicsWorld* Of(const World& world);
    /// The physics of the current world, or null.
    static PhysicsWorld* Current();

    World& OwnerWorld() const { return world_; }

    Vector3 Gravity() const { return bodies_.Gravity(); }
    void SetGravity(const Vector3& gravity) { bodies_.SetGravity(gravity); }
    /// Layers 0..31; colliders on two ignoring layers pass through each other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
        layers_.Ignore(layerA, layerB, ignore);
        // Pairs the matrix turns back on are looked at again.
        records_.StampAll();
    }
    bool GetIgnoreLayerCollision(int layerA, int layerB) const { return !layers_.Collide(layerA, layerB); }
    bool LayersCollide(int layerA, int layerB) const { return layers_.Collide(layerA, layerB); }
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    PhysicsQueries& Queries() { return queries_; }
    /// Pushes transforms moved by code to the physics now instead of at the next step.
    void SyncTransforms() { stepper_.SyncTransforms(); }
    /// Takes pending additions and removals of colliders, bodies and joints.
    void Flush() { stepper_.Flush(); }

    // ---- for the components -------------------------------------------
    void AddCollider(Collider& collider) {
        colliders_.Add(collider);
        hooks_.ReserveColliders(records_.Colliders().capacity());
    }
    void RemoveCollider(Collider& collider);
    bool ColliderBounds(const Collider& collider, Bounds& out) const;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// Room, asked for at load, for a body the object takes while the level runs, with
    /// `newColliders` colliders added to it then and `colliders` on the body in all: adding
    /// them then (and again after the body went) allocates nothing.
    void ReserveBody(const GameObject& object, int newColliders, int colliders);
    Vector3 BodyVelocity(const Rigidbody& body) const { return PhysicsBodies::Velocity(records_.Of(body)); }
    void SetBodyVelocity(const Rigidbody& body, const Vector3& velocity) { bodies_.SetVelocity(body, velocity); }
    Vector3 BodyAngularVelocity(const Rigidbody& body) const {
        return PhysicsBodies::AngularVelocity(records_.Of(body));
    }
    void SetBodyAngularVelocity(const Rigidbody& body, const Vector3& angularVelocity) {
        bodies_.SetAngularVelocity(body, angularVelocity);
    }
    Vector3 BodyPosition(const Rigidbody& body) const { return PhysicsBodies::Position(records_.Of(body)); }
    Quaternion BodyRotation(const Rigidbody& body) const { return PhysicsBodies::Rotation(records_.Of(body)); }
    /// Either may be null (kept as it is).
    void TeleportBody(const Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
        bodies_.Teleport(body, position, rotation);
    }
    void MoveBody(const Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
        bodies_.Move(body, position, rotation);
    }
    Vector3 BodyCenterOfMass(const Rigidbody& body) const { return PhysicsBodies::CenterOfMass(records_.Of(body)); }
    Vector3 BodyWorldCenterOfMass(const Rigidbody& body) const {
        return PhysicsBodies::WorldCenterOfMass(records_.Of(body));
    }
    Vector3 BodyInertia(const Rigidbody& body) const { return PhysicsBodies::Inertia(records_.Of(body)); }
    void MarkBodyShapeDirty(const Rigidbody& body) { records_.QueueRebuild(records_.LinkedSlot(body)); }
    void AddBodyForce(const Rigidbody& body, const Vector3& force, ForceMode mode) {
        PhysicsBodies::AddForce(records_.Of(body), force, mode);
    }
    void AddBodyTorque(const Rigidbody& body, const Vector3& torque, ForceMode mode) {
        PhysicsBodies::AddTorque(records_.Of(body), torque, mode);
    }
    void SleepBody(const Rigidbody& body) { bodies_.Sleep(body); }
    void WakeBody(const Rigidbody& body) { bodies_.Wake(body); }
    bool BodySleeping(const Rigidbody& body) const { return PhysicsBodies::Sleeping(records_.Of(body)); }

    void AddJoint(HingeJoint& joint) { joints_.Add(joint); }
    void RemoveJoint(HingeJoint& joint) { joints_.Remove(joint); }
    float JointAngle(const HingeJoint& joint) const { return joints_.Angle(joint); }
    float JointVelocity(const HingeJoint& joint) const { return joints_.Velocity(joint); }

    void AddConstantForce(ConstantForce& force) { bodies_.AddConstantForce(force); }
    void RemoveConstantForce(ConstantForce& force) { bodies_.RemoveConstantForce(force); }

    /// Counts, for tests and benchmarks.
    int BodyCount() const { return records_.BodyCount(); }
    int ColliderCount() const { return records_.ColliderCount(); }

private:
    friend class PhysicsHooks;  // finds a Bullet object's hooks through its world

    // WorldSystem
    void BeginFrame() override { stepper_.BeginFrame(); }
    void FixedStep() override { stepper_.Step(); }

    World& world_;
    bool queriesHitTriggers_ = false;
    LayerMatrix layers_;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<CountedBroadphase> broadphase_;
    std::unique_ptr<SequentialSolver> solver_;
    std::unique_ptr<DynamicsWorld> dynamics_;

    PhysicsRecords records_;
    ContactTracker tracker_;
    PhysicsHooks hooks_;
    PhysicsColliderSync colliders_;
    PhysicsBodies bodies_;
    PhysicsJoints joints_;
    PhysicsStepper stepper_;
    PhysicsQueries queries_;
};

}  // namespace engine
