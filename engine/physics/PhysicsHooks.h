#pragma once

#include <btBulletDynamicsCommon.h>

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
///    narrow phase and drop what they touched before;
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

private:
    static PhysicsHooks* Of(PhysicsWorld* world);
    static void TickCallback(btDynamicsWorld* world, btScalar timeStep);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB);
    static bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b);

    PhysicsRecords& records_;
    const LayerMatrix& layers_;
    ContactTracker& tracker_;
    btAlignedObjectArray<btPersistentManifold*> manifoldScratch_;
};

}  // namespace engine
