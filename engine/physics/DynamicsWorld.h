#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAlignedObjectArray.h>

namespace engine {

/// Bullet's discrete dynamics world with two of its per-step walks cut to what they do here:
/// the kinematic bodies' velocities are taken from its own list of rigid bodies instead of
/// every collision object (most are a level's static colliders), and the predicted step of each
/// moving body for swept contacts is skipped while no body could have them. Every body ends
/// each step as Bullet's own walks leave it.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    /// The rigid bodies in the world, in the order they were added (a removal moves the last one in).
    int RigidBodyCount() const { return rigidBodies_.size(); }

protected:
    void saveKinematicState(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> rigidBodies_;
};

}  // namespace engine
