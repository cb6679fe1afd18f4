#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->getCollisionShape()) rigidBodies_.push_back(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->getCollisionShape()) rigidBodies_.push_back(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    rigidBodies_.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Bullet's walk over every collision object, over the rigid bodies alone: each body's own
    // velocities are all it changes, so the order of the bodies makes no difference.
    for (int i = 0; i < rigidBodies_.size(); ++i) {
        btRigidBody* body = rigidBodies_[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet predicts each moving body's step to sweep a sphere along it, but only for a convex body
    // with a sweep threshold (ours are compounds): without one, all that is left of its walk is each
    // body's hit fraction set back to 1.
    bool anySweeps = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !anySweeps; ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        anySweeps = body->getCcdSquareMotionThreshold() != 0 && body->getCollisionShape()->isConvex();
    }
    if (anySweeps && getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

}  // namespace engine
