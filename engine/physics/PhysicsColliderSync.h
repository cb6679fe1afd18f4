#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class Collider;
class PhysicMaterial;
class Rigidbody;
class Transform;

/// Bullet's side of the colliders. Each collider is placed ("homed") where
/// it belongs: a solid one as a child of its body's compound, a trigger on a
/// body as an object of its own that follows the body, a static one as an
/// object of its own. At each step it follows what code changed: enabled,
/// trigger, shape and scale (placed anew), layer and material (in place),
/// pose (moved, or the body's compound rebuilt).
class PhysicsColliderSync {
public:
    using ColliderRecord = PhysicsRecords::ColliderRecord;
    using BodyRecord = PhysicsRecords::BodyRecord;

    PhysicsColliderSync(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics);

    /// The collider is placed at the next flush.
    void Add(Collider& collider);
    /// Takes the collider out; the slot it had (its contacts end now), -1 when none here.
    int Remove(Collider& collider);
    /// Places a queued collider: builds its shape and puts it on its body or in the world.
    void Home(int slot);
    /// A body leaves: its colliders come off it and look for a home at the next flush.
    void ReleaseFrom(int bodySlot);
    /// The colliders at and below `root` look for their body again at the next flush.
    void RehomeSubtree(const Transform& root);
    /// Room for a subtree of this many colliders to look for their body again.
    void ReserveRehoming(std::size_t colliders) { rehoming_.reserve(colliders); }
    /// Follows what code changed since the last step. A body asleep on a fixed collider that
    /// moved, changed its layer or went away is woken: it would hang in the air.
    void Sync();
    /// Triggers on bodies move with them.
    void FollowBodies();
    bool Bounds(int slot, engine::Bounds& out) const;
    /// Takes every collider out of Bullet and clears the components' links.
    void RemoveAll();

private:
    void Detach(int slot);
    void Read(ColliderRecord& r, const Collider& c, const Transform& t);
    static void ReadMaterial(ColliderRecord& r, const PhysicMaterial* material);
    /// c.AttachedRigidbody(), kept in the record while the objects above the collider and every
    /// object's component list stay the same.
    const Rigidbody* BodyOf(ColliderRecord& r, const Collider& c) const;
    std::unique_ptr<btCollisionObject> MakeObject(int slot, bool trigger, bool followsBody);
    /// Wakes the sleeping bodies in contact with `object`, or with any fixed collider changed in
    /// this step when `object` is null.
    void WakeTouching(const btCollisionObject* object);

    PhysicsRecords& records_;
    btDiscreteDynamicsWorld& dynamics_;
    std::vector<int> releasing_;       ///< ReleaseFrom's copy of a body's colliders
    std::vector<Collider*> rehoming_;  ///< RehomeSubtree's colliders found
    /// Geometries of detached colliders (a few), built again in place by the next homes: a collider re-homed
    /// in a running level (re-enabled, scaled) allocates no new one.
    static constexpr std::size_t MaxSpareGeometries = 16;
    std::vector<std::unique_ptr<ColliderGeometry>> spareGeometry_;
    std::unique_ptr<ColliderGeometry> TakeSpare(ColliderShape::Kind kind);
    bool fixedChanged_ = false;  ///< a fixed collider moved or changed its layer in this sync
    /// GameObject::LayerChanges() at the last sync: while it stands, no collider's layer needs a look.
    std::uint64_t layerChangesSeen_ = ~std::uint64_t{0};
};

}  // namespace engine
