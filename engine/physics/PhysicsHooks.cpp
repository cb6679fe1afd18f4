#include "engine/physics/PhysicsHooks.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsHooks::PhysicsHooks(PhysicsRecords& records, const LayerMatrix& layers, ContactTracker& tracker)
    : records_(records), layers_(layers), tracker_(tracker) {}

void PhysicsHooks::Install(btDiscreteDynamicsWorld& dynamics, btCollisionDispatcher& dispatcher) {
    dispatcher.setNearCallback(&NearCallback);
    dynamics.setInternalTickCallback(&TickCallback, this);
    dynamics.getPairCache()->setOverlapFilterCallback(this);
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
}

PhysicsHooks* PhysicsHooks::Of(PhysicsWorld* world) { return world ? &world->hooks_ : nullptr; }

void PhysicsHooks::TickCallback(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<PhysicsHooks*>(world->getWorldUserInfo());
    // The same test as the near callback's: what it left alone, the tracker need not read again.
    const ContactTracker::UnchangedTest unchanged{self, [](void* hooks, const btCollisionObject& object) {
                                                      return static_cast<PhysicsHooks*>(hooks)->Unchanged(object);
                                                  }};
    self->tracker_.Record(*world->getDispatcher(), unchanged);
}

void PhysicsHooks::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const btCollisionObject& a = PhysicsRecords::ObjectOf(*pair.m_pProxy0);
    const btCollisionObject& b = PhysicsRecords::ObjectOf(*pair.m_pProxy1);
    PhysicsHooks* self = Of(PhysicsRecords::WorldOf(a));
    if (self && !self->layers_.AnyCollide(PhysicsRecords::LayersOf(a), PhysicsRecords::LayersOf(b))) {
        // Ignored layers: whatever the pair touched before stops counting.
        if (pair.m_algorithm) {
            self->manifoldScratch_.resize(0);
            pair.m_algorithm->getAllContactManifolds(self->manifoldScratch_);
            for (int i = 0; i < self->manifoldScratch_.size(); ++i) self->manifoldScratch_[i]->clearManifold();
        }
        return;
    }
    // Two objects that only code moves, neither changed since the pair was last looked at:
    // their contacts (a level's big kinematic builds inside its trigger zones, the coins spinning
    // over them) stand as they were.
    if (self && pair.m_algorithm && self->Unchanged(a) && self->Unchanged(b)) return;
    // The car deep in a camera zone: Bullet would work out how deep, a trigger only asks whether.
    if (self && pair.m_algorithm && self->StillInside(a, b, *pair.m_algorithm)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PhysicsHooks::Unchanged(const btCollisionObject& object) {
    if (records_.Settled(object)) return true;
    const btCollisionShape* shape = object.getCollisionShape();
    if (PhysicsRecords::KindOf(object) != PhysicsRecords::Kind::Collider ||
        shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return false;
    }
    const int slot = PhysicsRecords::SlotOf(object);
    if (records_.ColliderAt(slot).body >= 0) return false;
    // Every test of a sphere (its bounds, each pair algorithm) reads its centre and radius, never its turn.
    if (static_cast<std::size_t>(slot) >= spheres_.size()) ReserveColliders(records_.Colliders().capacity());
    SphereSeen& seen = spheres_[static_cast<std::size_t>(slot)];
    const std::uint64_t step = records_.StepNumber();
    if (seen.step != step) {
        const Sphere now{&object,
                         shape,
                         object.getWorldTransform().getOrigin(),
                         static_cast<const btSphereShape*>(shape)->getRadius(),
                         object.getUserIndex3(),
                         shape->getUserIndex2()};
        // Only a look at the step just before counts: what it did while not looked at is unknown.
        seen.same = seen.step + 1 == step && seen.last == now;
        seen.last = now;
        seen.step = step;
    }
    return seen.same;
}

namespace {

// How far inside the box's faces the other side's bounds must stay, against rounding.
constexpr btScalar InsideSlack = btScalar(0.01);

// The compound pair's shape revision, to know it would not rebuild its child pairs.
struct CompoundRevision : btCompoundCollisionAlgorithm {
    static int Of(const btCompoundCollisionAlgorithm& algorithm) {
        return algorithm.*(&CompoundRevision::m_compoundShapeRevision);
    }
};

bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    }
    return false;
}

}  // namespace

bool PhysicsHooks::StillInside(const btCollisionObject& a, const btCollisionObject& b,
                               btCollisionAlgorithm& algorithm) {
    const auto boxTrigger = [this](const btCollisionObject& object) {
        return PhysicsRecords::KindOf(object) == PhysicsRecords::Kind::Collider &&
               object.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
               records_.ColliderAt(PhysicsRecords::SlotOf(object)).isTrigger;
    };
    const bool boxIsA = boxTrigger(a);
    if (!boxIsA && !boxTrigger(b)) return false;
    const btCollisionObject& box = boxIsA ? a : b;
    const btCollisionObject& other = boxIsA ? b : a;
    const btCollisionShape* shape = other.getCollisionShape();
    const bool compound = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    if (!compound && !shape->isConvex()) return false;

    // The other side's bounds, margins included, within the box's faces: every part of it overlaps the box.
    btVector3 lo, hi;
    shape->getAabb(other.getWorldTransform(), lo, hi);
    const btTransform& pose = box.getWorldTransform();
    const btVector3 centre = pose.invXform((lo + hi) * btScalar(0.5));
    const btVector3 extent = pose.getBasis().absolute().transpose() * ((hi - lo) * btScalar(0.5));
    const btVector3 room = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithoutMargin();
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(centre[axis]) + extent[axis] > room[axis] - InsideSlack) return false;
    }

    // Bullet would keep the pair's manifolds as they are, one per part that meets the box, each touching.
    int parts = 1;
    if (compound) {
        const auto* children = static_cast<const btCompoundShape*>(shape);
        const auto& pairs = static_cast<const btCompoundCollisionAlgorithm&>(algorithm);
        if (CompoundRevision::Of(pairs) != children->getUpdateRevision()) return false;
        parts = 0;
        for (int i = 0; i < children->getNumChildShapes(); ++i) {
            const btCollisionShape* child = children->getChildShape(i);
            if (!ChildPairCollides(child, box.getCollisionShape())) continue;
            if (!child->isConvex() || !pairs.getChildAlgorithm(i)) return false;
            ++parts;
        }
        if (parts == 0) return false;
    }
    manifoldScratch_.resize(0);
    algorithm.getAllContactManifolds(manifoldScratch_);
    if (manifoldScratch_.size() != parts) return false;
    for (int i = 0; i < manifoldScratch_.size(); ++i) {
        if (!Touching(*manifoldScratch_[i])) return false;
    }
    return true;
}

bool PhysicsHooks::ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    const PhysicsHooks* self = Of(PhysicsRecords::WorldOf(*a));
    if (!self) return true;
    const int layerA = PhysicsRecords::LayerOf(*a);
    const int layerB = PhysicsRecords::LayerOf(*b);
    if (layerA < 0 || layerB < 0) return true;
    return self->layers_.Collide(layerA, layerB);
}

bool PhysicsHooks::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                const btCollisionObjectWrapper* b, int, int) {
    const PhysicsHooks* self = Of(PhysicsRecords::WorldOf(*a->getCollisionObject()));
    if (!self) return false;
    const int slotA = PhysicsRecords::ColliderSlotOf(a);
    const int slotB = PhysicsRecords::ColliderSlotOf(b);
    const PhysicsRecords& records = self->records_;
    if (!records.HasCollider(slotA) || !records.HasCollider(slotB)) return false;
    const PhysicsRecords::ColliderRecord& ra = records.ColliderAt(slotA);
    const PhysicsRecords::ColliderRecord& rb = records.ColliderAt(slotB);
    point.m_combinedFriction =
        PhysicMaterial::Combine(ra.friction, ra.frictionCombine, rb.friction, rb.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(ra.bounciness, ra.bounceCombine, rb.bounciness, rb.bounceCombine);
    return false;
}

bool PhysicsHooks::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    struct Side {
        int body = -1;
        bool dynamic = false;
        bool trigger = false;
    };
    const auto side = [this](const btBroadphaseProxy& proxy) {
        Side s;
        const btCollisionObject& object = PhysicsRecords::ObjectOf(proxy);
        const int slot = PhysicsRecords::SlotOf(object);
        switch (PhysicsRecords::KindOf(object)) {
            case PhysicsRecords::Kind::Body:
                s.body = slot;
                break;
            case PhysicsRecords::Kind::Collider: {
                const PhysicsRecords::ColliderRecord& r = records_.ColliderAt(slot);
                s.body = r.body;
                s.trigger = r.isTrigger;
                break;
            }
            case PhysicsRecords::Kind::None:
                break;
        }
        s.dynamic = s.body >= 0 && !records_.BodyAt(s.body).kinematic;
        return s;
    };
    const Side a = side(*proxy0);
    const Side b = side(*proxy1);
    if (a.body >= 0 && a.body == b.body) return false;
    // Like the usual engine: triggers need a body on one side, collisions a moving one.
    if (a.trigger || b.trigger) return a.body >= 0 || b.body >= 0;
    return a.dynamic || b.dynamic;
}

}  // namespace engine
