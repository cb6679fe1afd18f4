#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>

namespace engine {

/// Bullet's discrete dynamics world with three of its per-step walks cut to what they do here:
/// the kinematic bodies' velocities are taken from its own list of rigid bodies instead of
/// every collision object (most are a level's static colliders), and not worked out again for
/// a body standing where it stood, whose last ones are still in place; the predicted step of each
/// moving body for swept contacts is skipped while no body could have them, and the boxes are
/// updated from a list of the objects that can be awake, each box worked out once when its
/// swept pose is the pose itself. Every object ends each step as Bullet's own walks leave it.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void updateAabbs() override;

    /// The rigid bodies in the world, in the order they were added (a removal moves the last one in).
    int RigidBodyCount() const { return rigidBodies_.size(); }
    /// The objects whose boxes a step may update: all but the static colliders asleep.
    int WakeableCount();

protected:
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    /// Never woken here: a static collider (not a body) put in asleep.
    static bool AlwaysAsleep(const btCollisionObject& object);
    void TakeWakeable();
    void UpdateAabb(btCollisionObject& object);

    /// What a body's last velocities from its poses came from and came to: a body still standing at
    /// the same pose it stood at then, with those velocities, would get them again.
    struct KinematicSave {
        btTransform pose = btTransform::getIdentity();
        btVector3 linear{0, 0, 0};
        btVector3 angular{0, 0, 0};
        btScalar step = 0;
        bool standing = false;  // the last one's two poses were one
    };
    struct BodyEntry {
        btRigidBody* body = nullptr;
        KinematicSave save;
    };
    static void SaveKinematicState(BodyEntry& entry, btScalar timeStep);

    btAlignedObjectArray<BodyEntry> rigidBodies_;
    btAlignedObjectArray<btCollisionObject*> wakeable_;  ///< in the world's order
    bool wakeableTaken_ = false;
};

}  // namespace engine
