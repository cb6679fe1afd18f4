#pragma once

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/WrittenPose.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/World.h"

struct btCollisionObjectWrapper;

namespace engine {

class PhysicsWorld;
class Transform;

/// What one physics world keeps of its bodies, colliders, hinge joints and
/// constant forces, and the one way between those records, their components
/// and Bullet's objects:
///  - a component links to its record by slot; the record holds the
///    component's id, so the link is checked (in debug builds) at each use;
///  - a Bullet object carries its physics world in its user pointer and its
///    record in its user indices (1: the slot, 2: body or collider object,
///    3: the layers it is on, one bit each); a collider's shape carries its
///    world, its collider's slot and its layer likewise, so that compound
///    children and Bullet's callbacks find their collider without a static;
///  - structure changes (colliders to place, compounds to rebuild) wait in
///    queues that the next flush takes.
class PhysicsRecords {
public:
    struct ColliderRecord {
        // What the upkeep reads of every collider each step comes first, together.
        ObjectId id;
        // The linked collider and its transform, set by Link: a collider unlinks itself before it goes
        // (deactivated or destroyed), so while the record is used they are the ones `id` names. The
        // step's walk reads them without a lookup, or the object between them.
        const Collider* component = nullptr;
        const Transform* transform = nullptr;
        bool used = false;
        bool attached = false;   // takes part: in its body's compound or as its own object
        bool needsHome = false;  // its owner is looked up again at the next flush
        bool enabled = false;
        bool isTrigger = false;
        // The collider's shape fields as they were when they last matched `shape`: while they stand,
        // the shape is not compared.
        bool shapeFieldsKept = false;
        int layer = 0;
        int readLayer = 0;  // the object's layer as read, before the clamp that made `layer`
        Collider::ShapeFieldBytes shapeFields{};
        const void* material = nullptr;
        std::uint64_t version = 0;
        std::uint64_t versionRead = 0;  // the newest transform version when `version` was read
        int body = -1;                  // owning body, -1 when static
        ObjectId bodyId;
        std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
        std::unique_ptr<ColliderGeometry> geometry;
        btTransform local = btTransform::getIdentity();  // collider object in the body object's frame
        ColliderShape shape;
        Vector3 scale;
        float friction = 0.6f;
        float bounciness = 0.0f;
        PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
        PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
        std::uint64_t changedStep = 0;  // the step its object was last made, moved or relayered
        // The body the collider was last found to move with, and the objects above it then (null
        // ended): it stands while they and every object's component list stay the same.
        std::uint64_t bodyFoundAt = 0;  // the world's component changes then; 0 for none found
        const Rigidbody* bodyFound = nullptr;
        std::array<const Transform*, 6> bodyPath{};
    };

    /// What was pushed since the last step, one sum per force mode.
    struct Pushes {
        btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
        btVector3& For(ForceMode mode) {
            switch (mode) {
                case ForceMode::Acceleration:
                    return acceleration;
                case ForceMode::Impulse:
                    return impulse;
                case ForceMode::VelocityChange:
                    return velocityChange;
                case ForceMode::Force:
                    break;
            }
            return force;
        }
    };

    struct BodyRecord {
        ObjectId id;
        bool used = false;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<int> solids;    // colliders in the compound
        std::vector<int> triggers;  // trigger colliders following the body
        int reservation = -1;       // the room reserved for it, whose lists it holds
        bool shapeDirty = false;
        // The settings as last applied.
        float mass = 1;
        std::optional<float> refusedMass;  // the last mass refused (logged once)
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
        // The newest transform version when the physics last wrote the body's pose: each collider on it
        // read before then has its version of that moment, which it still has while at most this value.
        std::uint64_t collidersWritten = 0;
        std::uint64_t changedStep = 0;  // the step it was last moved by code, reshaped or relayered
        int depth = 0;
        // Object poses at the last two steps, for interpolation.
        btTransform previous = btTransform::getIdentity();
        btTransform current = btTransform::getIdentity();
        bool driven = false;  // the last step set its pose
        WrittenPose written;  // what the last step's write made of its object
        btTransform stepStart = btTransform::getIdentity();
        btVector3 stepVelocity{0, 0, 0};
        btVector3 stepAngularVelocity{0, 0, 0};

        /// The pose of the body's object: Bullet's body sits at the centre of mass.
        btTransform ObjectPose() const { return body->getWorldTransform() * PhysicsPose::Translation(-com); }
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

    /// What a Bullet object stands for (its user index 2).
    enum class Kind { None = -1, Body = 0, Collider = 1 };

    PhysicsRecords(PhysicsWorld& owner, World& world);
    PhysicsRecords(const PhysicsRecords&) = delete;
    PhysicsRecords& operator=(const PhysicsRecords&) = delete;

    World& OwnerWorld() const { return world_; }

    // ---- records by slot ----------------------------------------------------
    ColliderRecord& ColliderAt(int slot) { return At(colliders_, slot); }
    const ColliderRecord& ColliderAt(int slot) const { return At(colliders_, slot); }
    BodyRecord& BodyAt(int slot) { return At(bodies_, slot); }
    const BodyRecord& BodyAt(int slot) const { return At(bodies_, slot); }
    JointRecord& JointAt(int slot) { return At(joints_, slot); }
    const JointRecord& JointAt(int slot) const { return At(joints_, slot); }
    bool HasCollider(int slot) const { return slot >= 0 && slot < static_cast<int>(colliders_.size()); }

    /// The tables, for walks over every record (unused ones included).
    std::vector<ColliderRecord>& Colliders() { return colliders_; }
    std::vector<BodyRecord>& Bodies() { return bodies_; }
    std::vector<JointRecord>& Joints() { return joints_; }
    std::vector<ForceRecord>& Forces() { return forces_; }

    int BodyCount() const;
    int ColliderCount() const;
    /// Room for a body the object takes later, with `newColliders` colliders added to it then and
    /// `colliders` on the body in all: the records, their queued homes and rebuilds, the body's
    /// collider lists (kept for it when it goes, for the next time) and a geometry for each collider.
    void Reserve(ObjectId object, int newColliders, int colliders);
    /// A geometry made for the body's colliders at its reservation, or null.
    std::unique_ptr<ColliderGeometry> TakeGeometry(int bodySlot);

    // ---- components and their records ----------------------------------------
    /// Gives the component a fresh record and links it; it must have none
    /// (-1, and nothing done, when it has one).
    int Link(Collider& collider);
    int Link(Rigidbody& body);
    int Link(HingeJoint& joint);
    int Link(ConstantForce& force);
    /// Takes the component's link away; the slot of its record, -1 when it had none here.
    int Unlink(Collider& collider);
    int Unlink(Rigidbody& body);
    int Unlink(HingeJoint& joint);
    int Unlink(ConstantForce& force);
    /// Empties a record and makes its slot free.
    void FreeCollider(int slot) { Free(colliders_, freeColliders_, slot); }
    void FreeBody(int slot) {
        KeepLists(BodyAt(slot));
        Free(bodies_, freeBodies_, slot);
    }
    void FreeJoint(int slot) { Free(joints_, freeJoints_, slot); }
    void FreeForce(int slot) { Free(forces_, freeForces_, slot); }

    /// The record of a component linked to this physics, and its slot.
    BodyRecord& Of(const Rigidbody& body) { return bodies_[CheckedSlot(body, bodies_)]; }
    const BodyRecord& Of(const Rigidbody& body) const { return bodies_[CheckedSlot(body, bodies_)]; }
    const JointRecord& Of(const HingeJoint& joint) const { return joints_[CheckedSlot(joint, joints_)]; }
    int LinkedSlot(const Rigidbody& body) const { return static_cast<int>(CheckedSlot(body, bodies_)); }

    /// The slot of the component's record here; -1 for none, or for a
    /// component that this physics does not simulate (yet).
    int SlotOf(const Rigidbody* body) const { return body && body->physics_ == &owner_ ? body->slot_ : -1; }
    int SlotOf(const Collider& collider) const { return collider.physics_ == &owner_ ? collider.slot_ : -1; }

    /// The component a record stands for; null once it is gone.
    Collider* ComponentOf(const ColliderRecord& r) const { return Resolve<Collider>(r.id); }
    Rigidbody* ComponentOf(const BodyRecord& b) const { return Resolve<Rigidbody>(b.id); }
    HingeJoint* ComponentOf(const JointRecord& j) const { return Resolve<HingeJoint>(j.id); }
    ConstantForce* ComponentOf(const ForceRecord& f) const { return Resolve<ConstantForce>(f.id); }
    template <class T>
    T* Resolve(ObjectId id) const {
        Object* object = world_.Resolve(id);
        assert((!object || dynamic_cast<T*>(object)) && "a physics record names an object of another type");
        return static_cast<T*>(object);
    }

    // ---- Bullet's objects and our records ------------------------------------
    void TagBody(btRigidBody& body, int slot);
    void TagCollider(btCollisionObject& object, int slot, int layer);
    void TagShape(btCollisionShape& shape, int slot, int layer);
    static void SetLayer(btCollisionShape& shape, int layer) { shape.setUserIndex2(layer); }
    static void SetLayers(btCollisionObject& object, int layerBits) { object.setUserIndex3(layerBits); }

    static PhysicsWorld* WorldOf(const btCollisionObject& object) {
        return static_cast<PhysicsWorld*>(object.getUserPointer());
    }
    static PhysicsWorld* WorldOf(const btCollisionShape& shape) {
        return static_cast<PhysicsWorld*>(shape.getUserPointer());
    }
    static const btCollisionObject& ObjectOf(const btBroadphaseProxy& proxy) {
        return *static_cast<const btCollisionObject*>(proxy.m_clientObject);
    }
    static Kind KindOf(const btCollisionObject& object) { return static_cast<Kind>(object.getUserIndex2()); }
    /// The body's slot for a body object, the collider's for a collider object.
    static int SlotOf(const btCollisionObject& object) { return object.getUserIndex(); }
    static std::uint32_t LayersOf(const btCollisionObject& object) {
        return static_cast<std::uint32_t>(object.getUserIndex3());
    }
    /// The collider's slot and layer on its shape; -1 on shapes that are not a collider's.
    static int ColliderSlotOf(const btCollisionShape& shape) { return shape.getUserIndex(); }
    static int LayerOf(const btCollisionShape& shape) { return shape.getUserIndex2(); }

    /// The collider a contact names: by its child index in a body's compound,
    /// or the collider object itself; -1 for none.
    int ColliderSlotOf(const btCollisionObject& object, int childIndex) const;
    /// The collider a Bullet callback names; compound children and triangles
    /// come wrapped in their parent's wrapper.
    static int ColliderSlotOf(const btCollisionObjectWrapper* wrapper);
    /// Calls visit(slot, pose) for each collider a Bullet object holds: the
    /// children of a body's compound, or the collider object itself.
    template <class F>
    static void ForEachCollider(const btCollisionObject& object, F&& visit) {
        if (KindOf(object) == Kind::Body) {
            const auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
            const btTransform& pose = object.getWorldTransform();
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                visit(ColliderSlotOf(*compound->getChildShape(i)), pose * compound->getChildTransform(i));
            }
        } else {
            visit(SlotOf(object), object.getWorldTransform());
        }
    }

    // ---- structure changes for the next flush ----------------------------------
    /// The collider looks for its body again and is built anew.
    void QueueHome(int colliderSlot);
    /// The body's compound, centre of mass and inertia are built anew.
    void QueueRebuild(int bodySlot);
    void MarkStructureDirty() { structureDirty_ = true; }
    /// Whether anything waits; clears the mark.
    /// The number of the step running (or last run): changes are stamped with it.
    std::uint64_t StepNumber() const { return step_; }
    void NextStep() { ++step_; }
    /// Neither moves in a step unless stamped (a kinematic body, a collider without a body), and
    /// nothing stamped it this step: what it touched at the last step it still touches.
    bool Settled(const btCollisionObject& object) const;
    /// Every object counts as changed in this step.
    void StampAll() {
        for (BodyRecord& b : bodies_) b.changedStep = step_;
        for (ColliderRecord& r : colliders_) r.changedStep = step_;
    }
    bool TakeStructureDirty();
    std::vector<int>& PendingHomes() { return pendingHomes_; }
    std::vector<int>& PendingRebuilds() { return pendingBodies_; }

    /// Debug builds: every collider's body link matches its body's lists.
    void CheckLinks() const;

private:
    template <class R>
    static R& At(std::vector<R>& table, int slot) {
        assert(slot >= 0 && slot < static_cast<int>(table.size()) && "physics slot out of range");
        return table[static_cast<std::size_t>(slot)];
    }
    template <class R>
    static const R& At(const std::vector<R>& table, int slot) {
        assert(slot >= 0 && slot < static_cast<int>(table.size()) && "physics slot out of range");
        return table[static_cast<std::size_t>(slot)];
    }
    template <class C, class R>
    std::size_t CheckedSlot(const C& component, [[maybe_unused]] const std::vector<R>& table) const {
        assert(component.physics_ == &owner_ && "a component of another physics world");
        assert(component.slot_ >= 0 && component.slot_ < static_cast<int>(table.size()) &&
               table[static_cast<std::size_t>(component.slot_)].used &&
               table[static_cast<std::size_t>(component.slot_)].id == component.Id() && "a stale physics link");
        return static_cast<std::size_t>(component.slot_);
    }
    template <class C, class R>
    int LinkTo(C& component, std::vector<R>& table, std::vector<int>& free);
    int LinkCollider(Collider& collider);
    template <class C, class R>
    int UnlinkFrom(C& component, const std::vector<R>& table);
    /// A freed body's collider lists go back to its reservation (cleared, their room kept).
    void KeepLists(BodyRecord& b);
    /// Room reserved for a body, or none (-1): a first link takes it.
    int TakeReservation(const Rigidbody& body);
    std::size_t RoomFor(const std::vector<BodyRecord>&) const { return bodyRoom_; }
    std::size_t RoomFor(const std::vector<ColliderRecord>&) const { return colliderRoom_; }
    template <class R>
    std::size_t RoomFor(const std::vector<R>&) const {
        return 0;
    }
    template <class R>
    static void Free(std::vector<R>& table, std::vector<int>& free, int slot) {
        At(table, slot) = R{};
        free.push_back(slot);
    }

    PhysicsWorld& owner_;
    World& world_;
    std::vector<ColliderRecord> colliders_;
    std::vector<BodyRecord> bodies_;
    std::vector<JointRecord> joints_;
    std::vector<ForceRecord> forces_;
    std::vector<int> freeColliders_, freeBodies_, freeJoints_, freeForces_;
    std::vector<int> pendingHomes_;
    std::vector<int> pendingBodies_;
    struct Reservation {
        ObjectId object;
        int newColliders = 0;  // not linked yet
        bool taken = false;    // its body linked once
        bool linked = false;   // its body holds the lists
        std::vector<int> solids, triggers;
        std::vector<std::unique_ptr<ColliderGeometry>> geometry;  // built into by its colliders
    };
    std::vector<Reservation> reservations_;
    // Records reserved and not linked yet: the tables keep room for them past their size.
    std::size_t bodyRoom_ = 0;
    std::size_t colliderRoom_ = 0;
    std::uint64_t step_ = 0;
    bool structureDirty_ = false;
};

}  // namespace engine
