#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cassert>
#include <cstring>

namespace engine {

namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0; }

bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->getCollisionShape()) rigidBodies_.push_back(BodyEntry{body, {}});
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->getCollisionShape()) rigidBodies_.push_back(BodyEntry{body, {}});
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    for (int i = 0; i < rigidBodies_.size(); ++i) {
        if (rigidBodies_[i].body != body) continue;
        rigidBodies_.swap(i, rigidBodies_.size() - 1);
        rigidBodies_.pop_back();
        break;
    }
    // Bullet moves the last object into its place.
    wakeableTaken_ = false;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    wakeableTaken_ = false;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    wakeableTaken_ = false;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

bool DynamicsWorld::AlwaysAsleep(const btCollisionObject& object) {
    // Bullet wakes no static object (activate refuses them, the islands leave them out), and the
    // physics only ever wakes bodies.
    return object.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && object.isStaticObject() &&
           !object.isKinematicObject() && object.getActivationState() == ISLAND_SLEEPING;
}

void DynamicsWorld::TakeWakeable() {
    // Room for as many as the world has room for: a level running allocates here only when the
    // world's own list grew.
    if (wakeable_.capacity() < m_collisionObjects.capacity()) wakeable_.reserve(m_collisionObjects.capacity());
    wakeable_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        if (!AlwaysAsleep(*m_collisionObjects[i])) wakeable_.push_back(m_collisionObjects[i]);
    }
    wakeableTaken_ = true;
}

int DynamicsWorld::WakeableCount() {
    if (!wakeableTaken_) TakeWakeable();
    return wakeable_.size();
}

void DynamicsWorld::updateAabbs() {
    // Bullet's walk over every object, for the active ones, in the same order.
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    if (!wakeableTaken_) TakeWakeable();
#ifndef NDEBUG
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        assert((!m_collisionObjects[i]->isActive() || !AlwaysAsleep(*m_collisionObjects[i])) &&
               "a static collider left asleep woke up");
    }
#endif
    for (int i = 0; i < wakeable_.size(); ++i) {
        if (wakeable_[i]->isActive()) UpdateAabb(*wakeable_[i]);
    }
}

void DynamicsWorld::UpdateAabb(btCollisionObject& object) {
    // Bullet's box for a moving body joins the boxes at its pose and its swept pose: after a step
    // the two are one pose, and the second box would be the first again.
    const bool swept = getDispatchInfo().m_useContinuous &&
                       object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                       !object.isStaticOrKinematicObject();
    if (swept && !SameBits(object.getInterpolationWorldTransform(), object.getWorldTransform())) {
        updateSingleAabb(&object);
        return;
    }
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (object.isStaticObject() || (hi - lo).length2() < btScalar(1e12)) {
        m_broadphasePairCache->setAabb(object.getBroadphaseHandle(), lo, hi, m_dispatcher1);
    } else {
        updateSingleAabb(&object);  // Bullet's own answer to a box gone out of bounds
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Bullet's walk over every collision object, over the rigid bodies alone: each body's own
    // velocities are all it changes, so the order of the bodies makes no difference.
    for (int i = 0; i < rigidBodies_.size(); ++i) {
        BodyEntry& entry = rigidBodies_[i];
        const btRigidBody& body = *entry.body;
        if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
            SaveKinematicState(entry, timeStep);
    }
}

void DynamicsWorld::SaveKinematicState(BodyEntry& entry, btScalar timeStep) {
    // Bullet's velocities of a kinematic body come from its pose at the last step and its pose now,
    // and nothing else (without a motion state). A body that stood at one pose for the last ones,
    // stands there still and keeps what they gave would be given the same again.
    btRigidBody& body = *entry.body;
    KinematicSave& save = entry.save;
    const btTransform& now = body.getWorldTransform();
    if (save.standing && timeStep == save.step && !body.getMotionState() && SameBits(now, save.pose) &&
        SameBits(body.getInterpolationWorldTransform(), save.pose) && SameBits(body.getLinearVelocity(), save.linear) &&
        SameBits(body.getAngularVelocity(), save.angular) &&
        SameBits(body.getInterpolationLinearVelocity(), save.linear) &&
        SameBits(body.getInterpolationAngularVelocity(), save.angular)) {
        return;
    }
    save.standing = SameBits(body.getInterpolationWorldTransform(), now);
    body.saveKinematicState(timeStep);
    save.pose = body.getWorldTransform();
    save.linear = body.getLinearVelocity();
    save.angular = body.getAngularVelocity();
    save.step = timeStep;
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
