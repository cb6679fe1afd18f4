#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Contacts below this relative speed do not bounce, as in the usual engine.
constexpr btScalar BounceThreshold = btScalar(2.0);

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<CountedBroadphase>()),
      solver_(std::make_unique<SequentialSolver>()),
      dynamics_(
          std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      records_(*this, world),
      tracker_(records_),
      hooks_(records_, layers_, tracker_),
      colliders_(records_, *dynamics_),
      bodies_(records_, *dynamics_),
      joints_(records_, *dynamics_),
      stepper_(records_, colliders_, bodies_, joints_, tracker_, *dynamics_),
      queries_(*this, records_, *broadphase_) {
    // Gravity and damping are applied by this layer, the usual engine's way.
    dynamics_->setGravity(btVector3(0, 0, 0));
    // Only what moves gets a new box; static colliders are updated when moved.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getSolverInfo().m_restitutionVelocityThreshold = BounceThreshold;
    hooks_.Install(*dynamics_, *dispatcher_);

    assert(!world_.System<PhysicsWorld>() && "a second physics world for one world");
    world_.AttachSystem(*this);
    world_.AddSystem(*this);

    // Components already active join now: bodies first, so that colliders find them.
    world_.ForEachObject(
        [this](GameObject& go) {
            for (const auto& c : go.Components()) {
                if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsAwake()) AddBody(*body);
            }
        },
        false);
    world_.ForEachObject(
        [this](GameObject& go) {
            for (const auto& c : go.Components()) {
                if (!c->IsAwake()) continue;
                if (auto* collider = dynamic_cast<Collider*>(c.get())) AddCollider(*collider);
                if (auto* joint = dynamic_cast<HingeJoint*>(c.get())) AddJoint(*joint);
                if (auto* force = dynamic_cast<ConstantForce*>(c.get())) AddConstantForce(*force);
            }
        },
        false);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(*this);
    world_.DetachSystem(*this);
    tracker_.Clear();
    joints_.RemoveAll();
    bodies_.ReleaseConstantForces();
    colliders_.RemoveAll();
    bodies_.RemoveAll();
    // The colliders' shapes go after the compounds that held them, before Bullet's world.
    records_.Colliders().clear();
}

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.System<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
    const World* world = World::TryCurrent();
    return world ? world->System<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const ObjectId id = collider.Id();
    const int slot = colliders_.Remove(collider);
    // Last, as it calls behaviours that may change the physics again.
    if (slot >= 0) tracker_.Forget(slot, id);
}

bool PhysicsWorld::ColliderBounds(const Collider& collider, Bounds& out) const {
    return colliders_.Bounds(records_.SlotOf(collider), out);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    const int slot = bodies_.Add(body);
    if (slot < 0) return;
    // Room to write every body's pose, grown with the table rather than in a step.
    stepper_.ReserveBodies(records_.Bodies().capacity());
    colliders_.RehomeSubtree(body.transform());
    joints_.RetryWaiting();
}

void PhysicsWorld::ReserveBody(const GameObject& object, int newColliders, int colliders) {
    records_.Reserve(object.Id(), newColliders, colliders);
    colliders_.ReserveRehoming(static_cast<std::size_t>(std::max(colliders, 0)));
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    const int slot = bodies_.Unlink(body);
    if (slot < 0) return;
    joints_.DropJointsOf(slot);
    colliders_.ReleaseFrom(slot);
    bodies_.Free(slot);
}

}  // namespace engine
