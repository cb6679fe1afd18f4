#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;

namespace engine {

class CountedBroadphase;
class PhysicsWorld;
class PhysicsRecords;
class Collider;

/// Ray and overlap queries. Bullet's broadphase tree picks the candidate
/// bodies and colliders; boxes, spheres and capsules are then tested in
/// closed form, hulls and triangle meshes by Bullet. A ray meets only those
/// parts of a body of many colliders (a ramp build) that its compound's own
/// tree passes. Layer masks select by the collider's object layer; triggers
/// take part only when asked. A fan of rays from one point walks the
/// broadphase once, then each ray meets that walk's leaves in the order its
/// own walk would have met them.
class PhysicsQueries {
public:
    PhysicsQueries(PhysicsWorld& world, PhysicsRecords& records, CountedBroadphase& broadphase);

    /// The nearest hit within maxDistance, written to `hit` when not null.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    /// One Raycast per direction from `origin`, each finding what Raycast finds, written to
    /// hits[i]; bit i of the result is set when ray i hit. At most 32 directions.
    std::uint32_t RaycastFan(const Vector3& origin, std::span<const Vector3> directions, std::span<RaycastHit> hits,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    /// Rays about to be cast one by one between these points (a car's wheels, each ray from its wheel
    /// down) with this layer mask: the broadphase is walked once for them all, and each Raycast
    /// inside their box with that mask meets that walk's leaves as its own walk would have met them,
    /// until the broadphase changes. Leaves on none of the mask's layers (the car's
    /// own bodies) are left out then, as each ray would pass them without a test.
    void PrepareRays(std::span<const Vector3> points, int layerMask);
    /// Rays a prepared walk served, for tests and benchmarks.
    std::uint64_t PreparedRaysServed() const { return preparedServed_; }
    /// Every hit, nearest first; returns their count.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out, float maxDistance,
                   int layerMask, QueryTriggerInteraction triggers);
    /// Every collider touching the sphere; returns their count.
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, int layerMask,
                      QueryTriggerInteraction triggers);

    struct RayHit {
        btScalar t = 0;
        btVector3 normal{0, 0, 0};
        int slot = -1;
        int triangle = -1;
    };

    // Used by the broadphase callbacks.
    void RayObject(const btCollisionObject& object, const btVector3& from, const btVector3& dir, btScalar maxT,
                   bool all, RayHit& best);
    void SphereObject(const btCollisionObject& object, const btVector3& center, btScalar radius,
                      std::vector<Collider*>& out);

private:
    bool Accepts(int slot) const;
    bool RayCollider(int slot, const btTransform& pose, const btVector3& from, const btVector3& dir, btScalar maxT,
                     RayHit& hit) const;
    bool SphereTouches(int slot, const btTransform& pose, const btVector3& center, btScalar radius) const;
    RaycastHit MakeHit(const RayHit& hit, const btVector3& from, const btVector3& dir) const;
    bool Prepare(int layerMask, QueryTriggerInteraction triggers);
    bool InPrepared(const btVector3& p) const;
    /// The leaves of `tree` whose boxes overlap `box`, in the order a ray walk visits them;
    /// added to `out`, emptied first when `fresh`.
    void CollectLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out, bool fresh);
    /// A body of many colliders that the fan running meets: its children near the fan.
    struct FanBody {
        const btCollisionObject* object = nullptr;
        int first = 0;  // in fanChildren_
        int count = 0;
    };
    const FanBody& FanBodyOf(const btCollisionObject& object, const btDbvt& tree);

    PhysicsWorld& world_;
    PhysicsRecords& records_;
    CountedBroadphase& broadphase_;
    int mask_ = -1;
    bool triggers_ = false;
    std::vector<RayHit> hits_;
    std::vector<int> children_;                          // a compound's children on the ray, by index
    btAlignedObjectArray<const btDbvtNode*> treeStack_;  // kept for the compound tree walks
    std::vector<const btDbvtNode*> fanLeaves_[2];        // a fan's leaves, per broadphase tree
    std::vector<const btDbvtNode*> fanStack_;
    bool inFan_ = false;                         // a fan runs: its bodies' children are picked once
    btVector3 fanLo_{0, 0, 0}, fanHi_{0, 0, 0};  // its box, slack included
    std::vector<FanBody> fanBodies_;
    std::vector<const btDbvtNode*> fanChildren_;
    // The prepared rays' leaves, per broadphase tree, their box, their mask and the broadphase's count then.
    bool prepared_ = false;
    int preparedMask_ = 0;
    std::uint64_t preparedAt_ = 0;
    std::uint64_t preparedServed_ = 0;
    btVector3 preparedLo_{0, 0, 0}, preparedHi_{0, 0, 0};
    std::vector<const btDbvtNode*> preparedLeaves_[2];
};

}  // namespace engine
