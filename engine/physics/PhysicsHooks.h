#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsRecords.h"

struct btCollisionObjectWrapper;

namespace engine {

class ContactTracker;
class LayerMatrix;

/// Bullet's calls into this layer. They only filter and record; none calls
/// game code:
///  - the pair filter: a body's own colliders never pair; triggers need a
///    body on one side, collisions a moving one;
///  - the near callback: objects on layers that ignore each other skip the
///    narrow phase and drop what they touched before; two objects that did
///    not change since the last step skip it and keep what they touched, and
///    so does a box trigger with what lies wholly inside it and touched it;
///  - compound children on layers that ignore each other skip each other;
///  - each new contact point gets the two colliders' combined materials;
///  - after Bullet's step, its touching points go to the contact tracker.
/// The filter, the near and the tick callbacks belong to this world's Bullet
/// world. The contact and compound hooks are Bullet's process-wide ones: they
/// find the physics world through the objects' and shapes' user pointers, so
/// they stay installed and hold no state of their own.
class PhysicsHooks final : public btOverlapFilterCallback {
public:
    PhysicsHooks(PhysicsRecords& records, const LayerMatrix& layers, ContactTracker& tracker);

    void Install(btDiscreteDynamicsWorld& dynamics, btCollisionDispatcher& dispatcher);

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    /// Room for what the near callback keeps of this many colliders, grown with the table rather than in a step.
    void ReserveColliders(std::size_t colliders) {
        if (spheres_.size() < colliders) spheres_.resize(colliders);
    }

private:
    static PhysicsHooks* Of(PhysicsWorld* world);
    static void TickCallback(btDynamicsWorld* world, btScalar timeStep);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB);
    static bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b);
    /// Whether the object's contacts stand as at the last step: a settled object, or a sphere
    /// without a body that is where it was (turning a sphere about its centre changes no contact).
    bool Unchanged(const btCollisionObject& object);
    /// Whether the pair is a box trigger without a body and convex shapes lying wholly inside it
    /// that all touched it at the last step: they still overlap, which is all a trigger pair needs.
    bool StillInside(const btCollisionObject& a, const btCollisionObject& b, btCollisionAlgorithm& algorithm);

    /// What a sphere without a body was at the step it was last looked at.
    struct Sphere {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btVector3 centre{0, 0, 0};
        btScalar radius = 0;
        int layers = 0;
        int shapeLayer = 0;
        bool operator==(const Sphere&) const = default;
    };
    struct SphereSeen {
        Sphere last;
        std::uint64_t step = 0;  // the step `last` was taken at
        bool same = false;       // at that step it was as at the step before
    };

    PhysicsRecords& records_;
    const LayerMatrix& layers_;
    ContactTracker& tracker_;
    btAlignedObjectArray<btPersistentManifold*> manifoldScratch_;
    std::vector<SphereSeen> spheres_;  // by collider slot; grows with the collider table's room
};

}  // namespace engine
