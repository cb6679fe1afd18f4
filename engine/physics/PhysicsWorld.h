#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class HingeJoint;
class ConstantForce;
class Transform;

/// The physics of one world: a Bullet world that the bodies, colliders,
/// joints and constant forces of the world's active objects take part in.
/// It runs after the fixed updates of each step:
///   1. what code changed is pushed to Bullet: moved transforms (dynamic
///      bodies are teleported, kinematic ones swept to the new pose), changed
///      settings, colliders that came, went or changed;
///   2. the forces piled up since the last step, gravity, drag, the angular
///      speed limit and the frozen axes are applied to the velocities, the
///      usual engine's way (Bullet's own gravity and damping are off);
///   3. Bullet steps once, recording the contacts;
///   4. the bodies write their pose to their objects (parents first), and the
///      contacts are delivered to the behaviours.
/// Make it after its world and destroy it before; components made while it
/// lives join it when their object is active, and those already active when
/// it is made join at once.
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

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity) { gravity_ = gravity; }
    /// Layers 0..31; colliders on two ignoring layers pass through each other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    PhysicsQueries& Queries() { return queries_; }
    /// Pushes transforms moved by code to the physics now instead of at the next step.
    void SyncTransforms();
    /// Takes pending additions and removals of colliders, bodies and joints.
    void Flush();

    // ---- for the components -------------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    bool ColliderBounds(int slot, Bounds& out) const;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    Vector3 BodyVelocity(int slot) const;
    void SetBodyVelocity(int slot, const Vector3& velocity);
    Vector3 BodyAngularVelocity(int slot) const;
    void SetBodyAngularVelocity(int slot, const Vector3& angularVelocity);
    Vector3 BodyPosition(int slot) const;
    Quaternion BodyRotation(int slot) const;
    /// Either may be null (kept as it is).
    void TeleportBody(int slot, const Vector3* position, const Quaternion* rotation);
    void MoveBody(int slot, const Vector3* position, const Quaternion* rotation);
    Vector3 BodyCenterOfMass(int slot) const;
    Vector3 BodyWorldCenterOfMass(int slot) const;
    Vector3 BodyInertia(int slot) const;
    void MarkBodyShapeDirty(int slot);
    void AddBodyForce(int slot, const Vector3& force, ForceMode mode);
    void AddBodyTorque(int slot, const Vector3& torque, ForceMode mode);
    void SleepBody(int slot);
    void WakeBody(int slot);
    bool BodySleeping(int slot) const;

    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);
    float JointAngle(int slot) const;
    float JointVelocity(int slot) const;

    void AddConstantForce(ConstantForce& force);
    void RemoveConstantForce(ConstantForce& force);

    /// Counts, for tests and benchmarks.
    int BodyCount() const;
    int ColliderCount() const;

private:
    friend class ContactTracker;
    friend class PhysicsQueries;

    struct ColliderRecord {
        ObjectId id;
        bool used = false;
        bool attached = false;   // takes part: in its body's compound or as its own object
        bool needsHome = false;  // its owner is looked up again at the next flush
        int body = -1;           // owning body, -1 when static
        ObjectId bodyId;
        std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
        std::unique_ptr<ColliderGeometry> geometry;
        btTransform local = btTransform::getIdentity();  // collider object in the body object's frame
        ColliderShape shape;
        Vector3 scale;
        bool enabled = false;
        bool isTrigger = false;
        int layer = 0;
        const void* material = nullptr;
        float friction = 0.6f;
        float bounciness = 0.0f;
        PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
        PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
        std::uint64_t version = 0;
    };

    /// What was pushed since the last step, one sum per force mode.
    struct Pushes {
        btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
        btVector3& For(ForceMode mode);
    };
    struct BodyRecord {
        ObjectId id;
        bool used = false;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<int> solids;    // colliders in the compound
        std::vector<int> triggers;  // trigger colliders following the body
        bool shapeDirty = false;
        // The settings as last applied.
        float mass = 1;
        bool kinematic = false;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
        btVector3 com{0, 0, 0};
        btVector3 inertia{1, 1, 1};  // per unit of mass
        int layers = 0;
        // Piled up since the last step.
        bool pending = false;
        Pushes linear;   // forces
        Pushes angular;  // torques
        bool hasTarget = false;
        btTransform target = btTransform::getIdentity();  // kinematic move, object pose
        bool writeBack = false;                           // moved through the body: the object follows after the step
        std::uint64_t version = 0;
        int depth = 0;
        // Object poses at the last two steps, for interpolation.
        btTransform previous = btTransform::getIdentity();
        btTransform current = btTransform::getIdentity();
        bool driven = false;  // the last step set its pose
        btTransform stepStart = btTransform::getIdentity();
        btVector3 stepVelocity{0, 0, 0};
        btVector3 stepAngularVelocity{0, 0, 0};
    };

    struct JointRecord {
        ObjectId id;
        bool used = false;
        bool dirty = true;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
        int bodyA = -1;
        int bodyB = -1;
        ObjectId bodyAId;
        ObjectId connectedId;
        Vector3 anchor;
        Vector3 axis;
        btTransform frameA = btTransform::getIdentity();  // in body A's object frame
        btTransform frameB = btTransform::getIdentity();  // in body B's object frame, or the world's
        bool useSpring = false;
        JointSpring spring;
        bool useLimits = false;
        JointLimits limits;
        bool useMotor = false;
        JointMotor motor;
    };

    struct ForceRecord {
        ObjectId id;
        bool used = false;
    };

    // WorldSystem
    void BeginFrame() override;
    void FixedStep() override;

    Object* ResolveObject(ObjectId id) const;
    template <class T>
    T* Resolve(ObjectId id) const {
        return static_cast<T*>(ResolveObject(id));
    }
    template <class R>
    static int Allocate(std::vector<R>& records, std::vector<int>& free);

    void Home(int slot);
    void Detach(int slot);
    void ReadCollider(ColliderRecord& r, const Collider& c, const Transform& t);
    std::unique_ptr<btCollisionObject> MakeObject(int slot, bool trigger, bool followsBody);
    void RebuildBody(int slot);
    void ApplyMass(BodyRecord& b);
    void ApplyConstraints(BodyRecord& b);
    void ApplyDetection(BodyRecord& b);
    void SetKinematic(int slot, bool kinematic);
    void BuildJoint(int slot);
    void DropJoint(JointRecord& j);
    void DropJointsOf(int bodySlot);
    void ApplyJointDrive(JointRecord& j);
    void RehomeSubtree(const Transform& root);

    void SyncColliders();
    void SyncBodies(float dt);
    void SyncJoints();
    void ApplyConstantForces();
    void Integrate(BodyRecord& b, const Rigidbody& rb, float dt);
    void FollowBodies();
    void AfterStep();
    void SortByDepth(std::vector<int>& slots);
    void RecordVersions(BodyRecord& b);
    void WriteInterpolated(float alpha);
    bool StepDueThisFrame() const;

    btTransform ObjectPose(const BodyRecord& b) const;
    void SetObjectPose(BodyRecord& b, const btTransform& pose, bool teleport);
    int ColliderSlotOf(const btCollisionObject* object, int childIndex) const;
    static int ColliderSlotOfWrapper(const btCollisionObjectWrapper* wrapper);

    // Bullet's hooks; they find this world through stepping_.
    static void TickCallback(btDynamicsWorld* world, btScalar timeStep);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB);
    static bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b);
    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;

    struct PairFilter final : btOverlapFilterCallback {
        PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMatrix_[32];
    bool queriesHitTriggers_ = false;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    PairFilter filter_;
    btAlignedObjectArray<btPersistentManifold*> manifoldScratch_;

    std::vector<ColliderRecord> colliders_;
    std::vector<BodyRecord> bodies_;
    std::vector<JointRecord> joints_;
    std::vector<ForceRecord> forces_;
    std::vector<int> freeColliders_, freeBodies_, freeJoints_, freeForces_;
    std::vector<int> pendingHomes_;
    std::vector<int> pendingBodies_;
    bool structureDirty_ = false;
    std::vector<int> writeOrder_;

    ContactTracker tracker_;
    PhysicsQueries queries_;

    static inline PhysicsWorld* stepping_ = nullptr;
};

}  // namespace engine
