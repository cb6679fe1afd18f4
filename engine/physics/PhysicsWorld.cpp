#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// btCollisionObject user index 2: what user index 1 counts.
constexpr int BodyObject = 0;
constexpr int ColliderObject = 1;

constexpr float MinMass = 1e-7f;
// Below these speeds for a while, a body may fall asleep (the usual engine's
// threshold is a kinetic energy of 0.005 per unit of mass: about 0.1 m/s).
constexpr btScalar SleepLinear = btScalar(0.1);
constexpr btScalar SleepAngular = btScalar(0.1);
// Contacts below this relative speed do not bounce, as in the usual engine.
constexpr btScalar BounceThreshold = btScalar(2.0);

std::unordered_map<const World*, PhysicsWorld*>& Registry() {
    static std::unordered_map<const World*, PhysicsWorld*> registry;
    return registry;
}
const World* cachedWorld = nullptr;
PhysicsWorld* cachedPhysics = nullptr;

btTransform PoseOf(const Transform& t) { return BulletConvert::ToBt(t.Position(), t.Rotation()); }

btTransform Translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-10) &&
           std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1 - 1e-7);
}

// A collider object's pose in its body object's frame, composed from the local
// poses in between: exact however far from the origin the two are.
btTransform PoseInBody(const Transform& t, const Transform& body) {
    if (&t == &body) return btTransform::getIdentity();
    Vector3 position = t.LocalPosition();
    Quaternion rotation = t.LocalRotation();
    const Transform* node = t.Parent();
    for (; node && node != &body; node = node->Parent()) {
        position = node->LocalPosition() + node->LocalRotation() * Vector3::Scale(node->LocalScale(), position);
        rotation = node->LocalRotation() * rotation;
    }
    if (!node) return PoseOf(body).inverse() * PoseOf(t);
    return BulletConvert::ToBt(Vector3::Scale(body.LossyScale(), position), Quaternion::Normalize(rotation));
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

void WritePose(Transform& t, const btTransform& pose) {
    t.SetPositionAndRotation(BulletConvert::ToVector3(pose.getOrigin()),
                             BulletConvert::ToQuaternion(pose.getRotation()));
}

btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasConstraints(c, x) ? 0 : 1, HasConstraints(c, y) ? 0 : 1, HasConstraints(c, z) ? 0 : 1);
}

float Clamped(float mass) { return std::max(mass, MinMass); }

}  // namespace

// ---- lifetime -------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), tracker_(*this), queries_(*this) {
    for (std::uint32_t& row : layerMatrix_) row = 0xFFFFFFFFu;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    // Gravity and damping are applied by this layer, the usual engine's way.
    dynamics_->setGravity(btVector3(0, 0, 0));
    // Only what moves gets a new box; static colliders are updated when moved.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getSolverInfo().m_restitutionVelocityThreshold = BounceThreshold;
    dynamics_->setInternalTickCallback(&TickCallback, this);
    filter_.owner = this;
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;

    Registry()[&world_] = this;
    cachedWorld = nullptr;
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
    auto it = Registry().find(&world_);
    if (it != Registry().end() && it->second == this) Registry().erase(it);
    cachedWorld = nullptr;
    tracker_.Clear();

    for (JointRecord& j : joints_) {
        if (!j.used) continue;
        DropJoint(j);
        if (auto* joint = Resolve<HingeJoint>(j.id)) {
            joint->physics_ = nullptr;
            joint->slot_ = -1;
        }
    }
    for (ForceRecord& f : forces_) {
        if (!f.used) continue;
        if (auto* force = Resolve<ConstantForce>(f.id)) {
            force->physics_ = nullptr;
            force->slot_ = -1;
        }
    }
    for (ColliderRecord& r : colliders_) {
        if (!r.used) continue;
        if (r.object) dynamics_->removeCollisionObject(r.object.get());
        if (auto* collider = Resolve<Collider>(r.id)) {
            collider->physics_ = nullptr;
            collider->slot_ = -1;
        }
    }
    for (BodyRecord& b : bodies_) {
        if (!b.used) continue;
        if (auto* body = Resolve<Rigidbody>(b.id)) {
            body->physics_ = nullptr;
            body->slot_ = -1;
        }
        dynamics_->removeRigidBody(b.body.get());
        b.body.reset();
        b.compound.reset();
    }
    colliders_.clear();
    if (gContactAddedCallback == &ContactAdded && Registry().empty()) {
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    auto it = Registry().find(&world);
    return it == Registry().end() ? nullptr : it->second;
}

PhysicsWorld* PhysicsWorld::Current() {
    const World* world = World::TryCurrent();
    if (!world) return nullptr;
    if (world != cachedWorld) {
        cachedWorld = world;
        cachedPhysics = Of(*world);
    }
    return cachedPhysics;
}

Object* PhysicsWorld::ResolveObject(ObjectId id) const { return world_.Resolve(id); }

template <class R>
int PhysicsWorld::Allocate(std::vector<R>& records, std::vector<int>& free) {
    if (!free.empty()) {
        const int slot = free.back();
        free.pop_back();
        records[static_cast<std::size_t>(slot)] = R{};
        return slot;
    }
    records.emplace_back();
    return static_cast<int>(records.size()) - 1;
}

// ---- settings -------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    const std::uint32_t a = 1u << layerA;
    const std::uint32_t b = 1u << layerB;
    if (ignore) {
        layerMatrix_[layerA] &= ~b;
        layerMatrix_[layerB] &= ~a;
    } else {
        layerMatrix_[layerA] |= b;
        layerMatrix_[layerB] |= a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !LayersCollide(layerA, layerB); }

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
    return (layerMatrix_[layerA] >> layerB) & 1u;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const BodyRecord& b) { return b.used; }));
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(
        std::count_if(colliders_.begin(), colliders_.end(), [](const ColliderRecord& r) { return r.used; }));
}

// ---- colliders ------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physics_) return;
    const int slot = Allocate(colliders_, freeColliders_);
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    r.used = true;
    r.id = collider.Id();
    r.needsHome = true;
    collider.physics_ = this;
    collider.slot_ = slot;
    pendingHomes_.push_back(slot);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const int slot = collider.slot_;
    const ObjectId id = collider.Id();
    collider.physics_ = nullptr;
    collider.slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(colliders_.size())) return;
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.used || r.id != id) return;
    Detach(slot);
    r = ColliderRecord{};
    freeColliders_.push_back(slot);
    // Last, as it calls behaviours that may change the physics again.
    tracker_.Forget(slot, id);
}

void PhysicsWorld::ReadCollider(ColliderRecord& r, const Collider& c, const Transform& t) {
    r.enabled = c.enabled;
    r.isTrigger = c.isTrigger;
    r.shape = c.enabled ? c.Shape() : ColliderShape{};
    r.scale = t.LossyScale();
    r.layer = std::clamp(c.gameObject().Layer(), 0, 31);
    r.version = t.Version();
    const PhysicMaterial* material = c.sharedMaterial.Get();
    r.material = material;
    const PhysicMaterial fallback;
    const PhysicMaterial& m = material ? *material : fallback;
    r.friction = m.dynamicFriction;
    r.bounciness = m.bounciness;
    r.frictionCombine = m.frictionCombine;
    r.bounceCombine = m.bounceCombine;
}

std::unique_ptr<btCollisionObject> PhysicsWorld::MakeObject(int slot, bool trigger, bool followsBody) {
    const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.geometry->Shape());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= followsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // A static object never wakes; one following a body moves with it every step.
    object->setActivationState(followsBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setUserIndex(slot);
    object->setUserIndex2(ColliderObject);
    object->setUserIndex3(static_cast<int>(1u << r.layer));
    object->setFriction(r.friction);
    object->setRestitution(r.bounciness);
    return object;
}

void PhysicsWorld::Home(int slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.used || !r.needsHome) return;
    r.needsHome = false;
    Collider* c = Resolve<Collider>(r.id);
    if (!c) return;
    Detach(slot);
    const Transform& t = c->transform();
    ReadCollider(r, *c, t);
    if (r.shape.kind == ColliderShape::Kind::None) return;

    Rigidbody* rb = c->AttachedRigidbody();
    const int body = rb && rb->physics_ == this ? rb->slot_ : -1;
    const bool asHull = body >= 0 && !bodies_[static_cast<std::size_t>(body)].kinematic;
    r.geometry = ColliderGeometry::Build(r.shape, r.scale, asHull);
    if (!r.geometry) return;
    r.geometry->Shape()->setUserIndex(slot);
    r.geometry->Shape()->setUserIndex2(r.layer);

    if (body >= 0) {
        BodyRecord& b = bodies_[static_cast<std::size_t>(body)];
        r.body = body;
        r.bodyId = b.id;
        r.local = PoseInBody(t, rb->transform());
        if (r.isTrigger) {
            r.object = MakeObject(slot, true, true);
            r.object->setWorldTransform(ObjectPose(b) * r.local * r.geometry->Offset());
            dynamics_->addCollisionObject(r.object.get());
            b.triggers.push_back(slot);
        } else {
            b.solids.push_back(slot);
            MarkBodyShapeDirty(body);
        }
    } else {
        r.object = MakeObject(slot, r.isTrigger, false);
        r.object->setWorldTransform(PoseOf(t) * r.geometry->Offset());
        dynamics_->addCollisionObject(r.object.get());
    }
    r.attached = true;
}

void PhysicsWorld::Detach(int slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.attached) return;
    if (r.object) {
        dynamics_->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    if (r.body >= 0) {
        BodyRecord& b = bodies_[static_cast<std::size_t>(r.body)];
        if (r.isTrigger) {
            std::erase(b.triggers, slot);
        } else {
            std::erase(b.solids, slot);
            // Out of the compound now: its shape is about to go.
            if (b.compound && r.geometry) b.compound->removeChildShape(r.geometry->Shape());
            MarkBodyShapeDirty(r.body);
        }
    }
    r.geometry.reset();
    r.attached = false;
    r.body = -1;
    r.bodyId = {};
}

bool PhysicsWorld::ColliderBounds(int slot, Bounds& out) const {
    if (slot < 0 || slot >= static_cast<int>(colliders_.size())) return false;
    const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.used || !r.attached || !r.geometry) return false;
    btTransform pose;
    if (r.object) {
        pose = r.object->getWorldTransform();
    } else {
        pose = ObjectPose(bodies_[static_cast<std::size_t>(r.body)]) * r.local * r.geometry->Offset();
    }
    btVector3 lo, hi;
    r.geometry->Shape()->getAabb(pose, lo, hi);
    out.SetMinMax(BulletConvert::ToVector3(lo), BulletConvert::ToVector3(hi));
    return true;
}

int PhysicsWorld::ColliderSlotOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex2() == BodyObject) {
        const int slot = object->getUserIndex();
        if (slot < 0 || slot >= static_cast<int>(bodies_.size())) return -1;
        const BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        if (!b.used || !b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
        return b.compound->getChildShape(childIndex)->getUserIndex();
    }
    if (object->getUserIndex2() == ColliderObject) return object->getUserIndex();
    return -1;
}

int PhysicsWorld::ColliderSlotOfWrapper(const btCollisionObjectWrapper* wrapper) {
    // Compound children and triangles come wrapped in their parent's wrapper.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        const int slot = w->getCollisionShape()->getUserIndex();
        if (slot >= 0) return slot;
    }
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex2() == ColliderObject) return object->getUserIndex();
    return -1;
}

// ---- bodies ---------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physics_) return;
    const int slot = Allocate(bodies_, freeBodies_);
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.used = true;
    b.id = rb.Id();
    b.mass = Clamped(rb.mass);
    b.kinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.detection = rb.collisionDetectionMode;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : b.mass, nullptr, b.compound.get(),
                                                  b.kinematic ? btVector3(0, 0, 0) : b.inertia * b.mass);
    info.m_linearSleepingThreshold = SleepLinear;
    info.m_angularSleepingThreshold = SleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    // No gyroscopic term: the usual engine has none, and it would turn frozen axes.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
    body.setDamping(0, 0);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setUserIndex(slot);
    body.setUserIndex2(BodyObject);
    body.setUserIndex3(0);
    const Transform& t = rb.transform();
    const btTransform pose = PoseOf(t);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.previous = b.current = pose;
    b.driven = !b.kinematic;
    b.version = t.Version();
    b.depth = Depth(t);
    ApplyConstraints(b);
    dynamics_->addRigidBody(&body);
    if (!b.kinematic) {
        body.setLinearVelocity(BulletConvert::ToBt(rb.velocity_) * body.getLinearFactor());
        body.setAngularVelocity(BulletConvert::ToBt(rb.angularVelocity_) * body.getAngularFactor());
    }
    rb.physics_ = this;
    rb.slot_ = slot;
    MarkBodyShapeDirty(slot);
    RehomeSubtree(t);
    // Joints waiting for a body may be made now.
    for (JointRecord& j : joints_) {
        if (j.used && !j.constraint) j.dirty = true;
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    const int slot = rb.slot_;
    const ObjectId id = rb.Id();
    rb.physics_ = nullptr;
    rb.slot_ = -1;
    // Like the usual engine, a body that leaves the physics comes back at rest.
    rb.velocity_ = Vector3::zero();
    rb.angularVelocity_ = Vector3::zero();
    if (slot < 0 || slot >= static_cast<int>(bodies_.size())) return;
    if (!bodies_[static_cast<std::size_t>(slot)].used || bodies_[static_cast<std::size_t>(slot)].id != id) return;
    DropJointsOf(slot);
    std::vector<int> owned = bodies_[static_cast<std::size_t>(slot)].solids;
    owned.insert(owned.end(), bodies_[static_cast<std::size_t>(slot)].triggers.begin(),
                 bodies_[static_cast<std::size_t>(slot)].triggers.end());
    for (const int s : owned) {
        Detach(s);
        ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
        r.needsHome = true;
        pendingHomes_.push_back(s);
    }
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    dynamics_->removeRigidBody(b.body.get());
    b = BodyRecord{};
    freeBodies_.push_back(slot);
    structureDirty_ = true;
}

void PhysicsWorld::RehomeSubtree(const Transform& root) {
    std::vector<Collider*> found;
    root.gameObject().GetComponentsInChildren<Collider>(found, false);
    for (Collider* c : found) {
        if (c->physics_ != this) continue;
        ColliderRecord& r = colliders_[static_cast<std::size_t>(c->slot_)];
        if (!r.needsHome) {
            r.needsHome = true;
            pendingHomes_.push_back(c->slot_);
        }
    }
    structureDirty_ = true;
}

void PhysicsWorld::MarkBodyShapeDirty(int slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (!b.used || b.shapeDirty) return;
    b.shapeDirty = true;
    pendingBodies_.push_back(slot);
    structureDirty_ = true;
}

btTransform PhysicsWorld::ObjectPose(const BodyRecord& b) const {
    return b.body->getWorldTransform() * Translation(-b.com);
}

void PhysicsWorld::SetObjectPose(BodyRecord& b, const btTransform& pose, bool teleport) {
    const btTransform world = pose * Translation(b.com);
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    if (teleport) {
        b.previous = b.current = pose;
        if (!b.kinematic) b.body->activate(true);
        if (b.body->getBroadphaseHandle()) dynamics_->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::RebuildBody(int slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (!b.used || !b.shapeDirty) return;
    b.shapeDirty = false;
    const Rigidbody* rb = Resolve<Rigidbody>(b.id);
    const btTransform pose = ObjectPose(b);

    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    btScalar total = 0;
    btVector3 centroid(0, 0, 0);
    for (const int s : b.solids) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
        const btScalar v = std::max(r.geometry->Volume(), btScalar(1e-9));
        centroid += (r.local * r.geometry->Offset()).getOrigin() * v;
        total += v;
    }
    const btVector3 automatic = total > 0 ? centroid / total : btVector3(0, 0, 0);
    b.com = rb && rb->centerOfMassSet_ ? BulletConvert::ToBt(rb->centerOfMass_) : automatic;

    // Inertia per unit of mass about the centre of mass, in the object's axes;
    // each collider weighs by its volume.
    btVector3 inertia(0, 0, 0);
    int layers = 0;
    for (const int s : b.solids) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
        const btTransform child = Translation(-b.com) * r.local * r.geometry->Offset();
        b.compound->addChildShape(child, r.geometry->Shape());
        layers |= static_cast<int>(1u << r.layer);
        const btScalar share = std::max(r.geometry->Volume(), btScalar(1e-9)) / total;
        btVector3 own;
        r.geometry->Shape()->calculateLocalInertia(share, own);
        const btMatrix3x3& basis = child.getBasis();
        const btVector3& d = child.getOrigin();
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j) inertia[k] += basis[k][j] * basis[k][j] * own[j];
            inertia[k] += share * (d.length2() - d[k] * d[k]);
        }
    }
    if (b.solids.empty() || inertia.length2() <= 0) inertia = btVector3(1, 1, 1);
    b.inertia = inertia;
    b.layers = layers;
    b.body->setUserIndex3(layers);
    b.body->setCollisionShape(b.compound.get());
    ApplyMass(b);
    SetObjectPose(b, pose, false);
    ApplyDetection(b);
    // Bullet's compound pairs notice the new children by the shape's revision.
    if (b.body->getBroadphaseHandle()) dynamics_->updateSingleAabb(b.body.get());
    if (!b.kinematic) b.body->activate(true);

    // Joint frames are kept relative to the objects; Bullet wants them relative to the centres of mass.
    for (JointRecord& j : joints_) {
        if (!j.used || !j.constraint || (j.bodyA != slot && j.bodyB != slot)) continue;
        const BodyRecord& a = bodies_[static_cast<std::size_t>(j.bodyA)];
        const btTransform frameB =
            j.bodyB >= 0 ? Translation(-bodies_[static_cast<std::size_t>(j.bodyB)].com) * j.frameB : j.frameB;
        j.constraint->setFrames(Translation(-a.com) * j.frameA, frameB);
    }
}

void PhysicsWorld::ApplyMass(BodyRecord& b) {
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.body->setMassProps(b.mass, b.inertia * b.mass);
    }
    b.body->updateInertiaTensor();
}

void PhysicsWorld::ApplyConstraints(BodyRecord& b) {
    using C = RigidbodyConstraints;
    b.body->setLinearFactor(Factors(b.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    b.body->setAngularFactor(Factors(b.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
}

void PhysicsWorld::ApplyDetection(BodyRecord& b) {
    if (b.detection == CollisionDetectionMode::Discrete || b.compound->getNumChildShapes() == 0) {
        b.body->setCcdMotionThreshold(0);
        b.body->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar smallest = half[half.minAxis()];
    b.body->setCcdMotionThreshold(smallest);
    b.body->setCcdSweptSphereRadius(smallest * btScalar(0.8));
}

void PhysicsWorld::SetKinematic(int slot, bool kinematic) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.kinematic = kinematic;
    btRigidBody& body = *b.body;
    // Taken out and put back, so that Bullet and the pair filter see the new kind.
    dynamics_->removeRigidBody(&body);
    int flags = body.getCollisionFlags();
    flags =
        kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    ApplyMass(b);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setInterpolationWorldTransform(body.getWorldTransform());
    dynamics_->addRigidBody(&body);
    // Triangle meshes act as their hull on a body that forces move.
    for (const int s : b.solids) {
        ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
        if (r.shape.kind == ColliderShape::Kind::TriangleMesh && !r.needsHome) {
            r.needsHome = true;
            pendingHomes_.push_back(s);
            structureDirty_ = true;
        }
    }
}

Vector3 PhysicsWorld::BodyVelocity(int slot) const {
    return BulletConvert::ToVector3(bodies_[static_cast<std::size_t>(slot)].body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(int slot, const Vector3& velocity) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.kinematic) return;
    b.body->setLinearVelocity(BulletConvert::ToBt(velocity) * b.body->getLinearFactor());
    b.body->activate(true);
}

Vector3 PhysicsWorld::BodyAngularVelocity(int slot) const {
    return BulletConvert::ToVector3(bodies_[static_cast<std::size_t>(slot)].body->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(int slot, const Vector3& angularVelocity) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.kinematic) return;
    b.body->setAngularVelocity(BulletConvert::ToBt(angularVelocity) * b.body->getAngularFactor());
    b.body->activate(true);
}

Vector3 PhysicsWorld::BodyPosition(int slot) const {
    return BulletConvert::ToVector3(ObjectPose(bodies_[static_cast<std::size_t>(slot)]).getOrigin());
}

Quaternion PhysicsWorld::BodyRotation(int slot) const {
    return BulletConvert::ToQuaternion(ObjectPose(bodies_[static_cast<std::size_t>(slot)]).getRotation());
}

void PhysicsWorld::TeleportBody(int slot, const Vector3* position, const Quaternion* rotation) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    btTransform pose = ObjectPose(b);
    if (position) pose.setOrigin(BulletConvert::ToBt(*position));
    if (rotation) pose.setRotation(BulletConvert::ToBt(Quaternion::Normalize(*rotation)));
    SetObjectPose(b, pose, true);
    b.writeBack = true;
}

void PhysicsWorld::MoveBody(int slot, const Vector3* position, const Quaternion* rotation) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (!b.kinematic) {
        TeleportBody(slot, position, rotation);
        return;
    }
    if (!b.hasTarget) b.target = ObjectPose(b);
    if (position) b.target.setOrigin(BulletConvert::ToBt(*position));
    if (rotation) b.target.setRotation(BulletConvert::ToBt(Quaternion::Normalize(*rotation)));
    b.hasTarget = true;
    b.writeBack = true;
}

Vector3 PhysicsWorld::BodyCenterOfMass(int slot) const {
    return BulletConvert::ToVector3(bodies_[static_cast<std::size_t>(slot)].com);
}

Vector3 PhysicsWorld::BodyWorldCenterOfMass(int slot) const {
    return BulletConvert::ToVector3(bodies_[static_cast<std::size_t>(slot)].body->getWorldTransform().getOrigin());
}

Vector3 PhysicsWorld::BodyInertia(int slot) const {
    const BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    return BulletConvert::ToVector3(b.inertia * b.mass);
}

btVector3& PhysicsWorld::Pushes::For(ForceMode mode) {
    switch (mode) {
        case ForceMode::Acceleration:
            return acceleration;
        case ForceMode::Impulse:
            return impulse;
        case ForceMode::VelocityChange:
            return velocityChange;
        case ForceMode::Force:
            break;
    }
    return force;
}

void PhysicsWorld::AddBodyForce(int slot, const Vector3& force, ForceMode mode) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.linear.For(mode) += BulletConvert::ToBt(force);
    b.pending = true;
}

void PhysicsWorld::AddBodyTorque(int slot, const Vector3& torque, ForceMode mode) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.angular.For(mode) += BulletConvert::ToBt(torque);
    b.pending = true;
}

void PhysicsWorld::SleepBody(int slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.kinematic) return;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeBody(int slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (!b.kinematic) b.body->activate(true);
}

bool PhysicsWorld::BodySleeping(int slot) const {
    return bodies_[static_cast<std::size_t>(slot)].body->getActivationState() == ISLAND_SLEEPING;
}

// ---- joints ---------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    if (joint.physics_) return;
    const int slot = Allocate(joints_, freeJoints_);
    JointRecord& j = joints_[static_cast<std::size_t>(slot)];
    j.used = true;
    j.id = joint.Id();
    j.dirty = true;
    joint.physics_ = this;
    joint.slot_ = slot;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    const int slot = joint.slot_;
    joint.physics_ = nullptr;
    joint.slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(joints_.size())) return;
    JointRecord& j = joints_[static_cast<std::size_t>(slot)];
    if (!j.used || j.id != joint.Id()) return;
    DropJoint(j);
    j = JointRecord{};
    j.used = false;
    freeJoints_.push_back(slot);
}

void PhysicsWorld::DropJoint(JointRecord& j) {
    if (j.constraint) {
        dynamics_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.bodyA = j.bodyB = -1;
}

void PhysicsWorld::DropJointsOf(int bodySlot) {
    for (JointRecord& j : joints_) {
        if (!j.used || !j.constraint || (j.bodyA != bodySlot && j.bodyB != bodySlot)) continue;
        DropJoint(j);
        j.dirty = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld::BuildJoint(int slot) {
    JointRecord& j = joints_[static_cast<std::size_t>(slot)];
    if (!j.used) return;
    j.dirty = false;
    DropJoint(j);
    const HingeJoint* joint = Resolve<HingeJoint>(j.id);
    if (!joint) return;
    const Rigidbody* a = joint->GetComponent<Rigidbody>();
    if (!a || a->physics_ != this) return;
    const Rigidbody* connected = joint->connectedBody.Get();
    // A connected body that exists but is not simulated: wait for it.
    if (connected && connected->physics_ != this) return;

    BodyRecord& bodyA = bodies_[static_cast<std::size_t>(a->slot_)];
    j.bodyA = a->slot_;
    j.bodyAId = a->Id();
    j.bodyB = connected ? connected->slot_ : -1;
    j.connectedId = joint->connectedBody.Id();
    j.anchor = joint->anchor;
    j.axis = joint->axis;

    const Vector3 scale = a->transform().LossyScale();
    btVector3 axis = BulletConvert::ToBt(joint->axis);
    if (axis.length2() < btScalar(1e-12)) axis = btVector3(1, 0, 0);
    axis.normalize();
    // The hinge turns about the frame's x axis.
    j.frameA = btTransform(shortestArcQuat(btVector3(1, 0, 0), axis),
                           BulletConvert::ToBt(Vector3::Scale(joint->anchor, scale)));
    const btTransform world = ObjectPose(bodyA) * j.frameA;
    btRigidBody* other = &btTypedConstraint::getFixedBody();
    btTransform frameB = world;
    if (connected) {
        BodyRecord& bodyB = bodies_[static_cast<std::size_t>(connected->slot_)];
        j.frameB = ObjectPose(bodyB).inverse() * world;
        frameB = Translation(-bodyB.com) * j.frameB;
        other = bodyB.body.get();
    } else {
        j.frameB = world;
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*bodyA.body, *other,
                                                                    Translation(-bodyA.com) * j.frameA, frameB);
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(btVector3(1, 0, 0));
    c.setAngularUpperLimit(btVector3(-1, 0, 0));
    ApplyJointDrive(j);
    dynamics_->addConstraint(&c, true);
    bodyA.body->activate(true);
}

void PhysicsWorld::ApplyJointDrive(JointRecord& j) {
    const HingeJoint* joint = Resolve<HingeJoint>(j.id);
    if (!joint || !j.constraint) return;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    j.useLimits = joint->useLimits;
    j.limits = joint->limits;
    j.useSpring = joint->useSpring;
    j.spring = joint->spring;
    j.useMotor = joint->useMotor;
    j.motor = joint->motor;
    if (j.useLimits) {
        c.setLimit(3, j.limits.min * Mathf::Deg2Rad, j.limits.max * Mathf::Deg2Rad);
    } else {
        c.setLimit(3, 1, -1);
    }
    c.enableSpring(3, j.useSpring);
    if (j.useSpring) {
        c.setStiffness(3, j.spring.spring);
        c.setDamping(3, j.spring.damper);
        c.setEquilibriumPoint(3, j.spring.targetPosition * Mathf::Deg2Rad);
    }
    c.enableMotor(3, j.useMotor);
    if (j.useMotor) {
        c.setTargetVelocity(3, j.motor.targetVelocity * Mathf::Deg2Rad);
        c.setMaxMotorForce(3, j.motor.force);
    }
    if (j.bodyA >= 0) bodies_[static_cast<std::size_t>(j.bodyA)].body->activate(true);
}

float PhysicsWorld::JointAngle(int slot) const {
    const JointRecord& j = joints_[static_cast<std::size_t>(slot)];
    if (!j.constraint) return 0.0f;
    j.constraint->calculateTransforms();
    return j.constraint->getAngle(0) * Mathf::Rad2Deg;
}

float PhysicsWorld::JointVelocity(int slot) const {
    const JointRecord& j = joints_[static_cast<std::size_t>(slot)];
    if (!j.constraint) return 0.0f;
    j.constraint->calculateTransforms();
    const btVector3 axis = j.constraint->getAxis(0);
    btVector3 relative = j.constraint->getRigidBodyA().getAngularVelocity();
    relative -= j.constraint->getRigidBodyB().getAngularVelocity();
    return relative.dot(axis) * Mathf::Rad2Deg;
}

void PhysicsWorld::SyncJoints() {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        JointRecord& j = joints_[i];
        if (!j.used) continue;
        const HingeJoint* joint = Resolve<HingeJoint>(j.id);
        if (!joint) continue;
        if (j.dirty) {
            BuildJoint(static_cast<int>(i));
            continue;
        }
        if (!j.constraint) continue;
        if (!(joint->anchor == j.anchor) || !(joint->axis == j.axis) || joint->connectedBody.Id() != j.connectedId ||
            (j.bodyB >= 0 && !joint->connectedBody.Get())) {
            BuildJoint(static_cast<int>(i));
        } else if (joint->useLimits != j.useLimits || !(joint->limits == j.limits) || joint->useSpring != j.useSpring ||
                   !(joint->spring == j.spring) || joint->useMotor != j.useMotor || !(joint->motor == j.motor)) {
            ApplyJointDrive(j);
        }
    }
}

// ---- constant forces ------------------------------------------------------

void PhysicsWorld::AddConstantForce(ConstantForce& force) {
    if (force.physics_) return;
    const int slot = Allocate(forces_, freeForces_);
    forces_[static_cast<std::size_t>(slot)].used = true;
    forces_[static_cast<std::size_t>(slot)].id = force.Id();
    force.physics_ = this;
    force.slot_ = slot;
}

void PhysicsWorld::RemoveConstantForce(ConstantForce& force) {
    const int slot = force.slot_;
    force.physics_ = nullptr;
    force.slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(forces_.size())) return;
    forces_[static_cast<std::size_t>(slot)] = ForceRecord{};
    freeForces_.push_back(slot);
}

void PhysicsWorld::ApplyConstantForces() {
    for (const ForceRecord& f : forces_) {
        if (!f.used) continue;
        const ConstantForce* force = Resolve<ConstantForce>(f.id);
        if (!force) continue;
        const Rigidbody* rb = force->GetComponent<Rigidbody>();
        if (!rb || rb->physics_ != this) continue;
        const Quaternion rotation = BodyRotation(rb->slot_);
        AddBodyForce(rb->slot_, force->force + rotation * force->relativeForce, ForceMode::Force);
        AddBodyTorque(rb->slot_, force->torque + rotation * force->relativeTorque, ForceMode::Force);
    }
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    // Homing may queue bodies; rebuilding queues nothing.
    for (std::size_t i = 0; i < pendingHomes_.size(); ++i) Home(pendingHomes_[i]);
    pendingHomes_.clear();
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i) RebuildBody(pendingBodies_[i]);
    pendingBodies_.clear();
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        if (joints_[i].used && joints_[i].dirty) BuildJoint(static_cast<int>(i));
    }
}

void PhysicsWorld::SyncColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& r = colliders_[i];
        if (!r.used || r.needsHome) continue;
        const Collider* c = Resolve<Collider>(r.id);
        if (!c) continue;
        bool rehome = c->enabled != r.enabled || c->isTrigger != r.isTrigger || (r.enabled && !(c->Shape() == r.shape));
        const int layer = std::clamp(c->gameObject().Layer(), 0, 31);
        if (layer != r.layer) {
            r.layer = layer;
            if (r.geometry) r.geometry->Shape()->setUserIndex2(layer);
            if (r.object) r.object->setUserIndex3(static_cast<int>(1u << layer));
            if (r.body >= 0 && !r.isTrigger) {
                BodyRecord& b = bodies_[static_cast<std::size_t>(r.body)];
                b.layers = 0;
                for (const int s : b.solids)
                    b.layers |= static_cast<int>(1u << colliders_[static_cast<std::size_t>(s)].layer);
                b.body->setUserIndex3(b.layers);
            }
        }
        if (c->sharedMaterial.Get() != r.material) {
            const PhysicMaterial* m = c->sharedMaterial.Get();
            const PhysicMaterial fallback;
            r.material = m;
            r.friction = (m ? *m : fallback).dynamicFriction;
            r.bounciness = (m ? *m : fallback).bounciness;
            r.frictionCombine = (m ? *m : fallback).frictionCombine;
            r.bounceCombine = (m ? *m : fallback).bounceCombine;
        }
        const Transform& t = c->transform();
        const std::uint64_t version = t.Version();
        if (!rehome && version != r.version) {
            r.version = version;
            // A reparented collider may belong to another body now; a scaled one needs a new shape.
            const Rigidbody* rb = c->AttachedRigidbody();
            const int body = rb && rb->physics_ == this ? rb->slot_ : -1;
            if (body != r.body || !(t.LossyScale() == r.scale)) {
                rehome = true;
            } else if (r.attached && r.body >= 0) {
                const btTransform local = PoseInBody(t, rb->transform());
                if (!SamePose(local, r.local)) {
                    r.local = local;
                    if (!r.isTrigger) MarkBodyShapeDirty(r.body);
                }
            } else if (r.attached && r.object) {
                r.object->setWorldTransform(PoseOf(t) * r.geometry->Offset());
                dynamics_->updateSingleAabb(r.object.get());
            }
        }
        if (rehome) {
            r.needsHome = true;
            pendingHomes_.push_back(static_cast<int>(i));
            structureDirty_ = true;
        }
    }
}

void PhysicsWorld::SyncBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& b = bodies_[i];
        if (!b.used) continue;
        const Rigidbody* rb = Resolve<Rigidbody>(b.id);
        if (!rb) continue;
        if (rb->isKinematic != b.kinematic) SetKinematic(static_cast<int>(i), rb->isKinematic);
        if (Clamped(rb->mass) != b.mass) {
            b.mass = Clamped(rb->mass);
            ApplyMass(b);
        }
        if (rb->constraints != b.constraints) {
            b.constraints = rb->constraints;
            ApplyConstraints(b);
        }
        if (rb->collisionDetectionMode != b.detection) {
            b.detection = rb->collisionDetectionMode;
            ApplyDetection(b);
        }
        const Transform& t = rb->transform();
        const std::uint64_t version = t.Version();
        if (version != b.version) {
            b.version = version;
            const btTransform pose = PoseOf(t);
            if (b.kinematic) {
                // Moved by code or with its parent: swept there in this step.
                if (!b.hasTarget) {
                    b.target = pose;
                    b.hasTarget = true;
                }
                b.previous = b.current = pose;
            } else {
                SetObjectPose(b, pose, true);
            }
        }
        if (b.hasTarget) {
            b.hasTarget = false;
            if (b.kinematic) {
                // Only the pose: Bullet takes the velocity from the last pose to this one.
                b.body->setWorldTransform(b.target * Translation(b.com));
            } else {
                SetObjectPose(b, b.target, true);
            }
        }
        if (dt > 0) Integrate(b, *rb, dt);
        b.stepVelocity = b.body->getLinearVelocity();
        b.stepAngularVelocity = b.body->getAngularVelocity();
    }
}

void PhysicsWorld::Integrate(BodyRecord& b, const Rigidbody& rb, float dt) {
    btRigidBody& body = *b.body;
    const bool pending = b.pending;
    const Pushes linear = b.linear;
    const Pushes angular = b.angular;
    b.pending = false;
    b.linear = Pushes{};
    b.angular = Pushes{};
    if (b.kinematic) return;
    if (pending) body.activate(true);
    if (!body.isActive()) return;

    const btScalar step = dt;
    const btScalar inverseMass = 1 / b.mass;
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    if (pending) {
        v += (linear.force * inverseMass + linear.acceleration) * step + linear.impulse * inverseMass +
             linear.velocityChange;
        body.updateInertiaTensor();
        w += body.getInvInertiaTensorWorld() * (angular.force * step + angular.impulse);
        w += angular.acceleration * step + angular.velocityChange;
    }
    if (rb.useGravity) v += BulletConvert::ToBt(gravity_) * step;
    // The usual engine's drag: a share of the velocity goes at each step.
    v *= 1 / (1 + std::max(rb.drag, 0.0f) * step);
    w *= 1 / (1 + std::max(rb.angularDrag, 0.0f) * step);
    const btScalar limit = std::max(rb.maxAngularVelocity, 0.0f);
    if (w.length2() > limit * limit) w *= limit / w.length();
    body.setLinearVelocity(v * body.getLinearFactor());
    body.setAngularVelocity(w * body.getAngularFactor());
}

void PhysicsWorld::FollowBodies() {
    for (const BodyRecord& b : bodies_) {
        if (!b.used || b.triggers.empty()) continue;
        const btTransform pose = ObjectPose(b);
        for (const int s : b.triggers) {
            const ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
            r.object->setWorldTransform(pose * r.local * r.geometry->Offset());
        }
    }
}

void PhysicsWorld::FixedStep() {
    const float dt = world_.Loop().Clock().fixedDeltaTime;
    Flush();
    SyncColliders();
    Flush();
    ApplyConstantForces();
    SyncBodies(dt);
    SyncJoints();
    FollowBodies();
    // The poses the step starts from, for frozen axes.
    for (BodyRecord& b : bodies_) {
        if (b.used) b.stepStart = b.body->getWorldTransform();
    }

    stepping_ = this;
    dynamics_->stepSimulation(dt, 0, dt);
    stepping_ = nullptr;

    AfterStep();
    tracker_.Dispatch();
    if (!StepDueThisFrame()) {
        const TimeState& clock = world_.Loop().Clock();
        WriteInterpolated(static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime));
    }
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    SyncColliders();
    Flush();
    SyncBodies(0.0f);
    FollowBodies();
    dynamics_->updateAabbs();
}

void PhysicsWorld::AfterStep() {
    writeOrder_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& b = bodies_[i];
        if (!b.used) continue;
        const Rigidbody* rb = Resolve<Rigidbody>(b.id);
        if (!rb) continue;
        b.driven = false;
        if (b.kinematic) {
            if (!b.writeBack) continue;
        } else {
            btRigidBody& body = *b.body;
            btTransform world = body.getWorldTransform();
            bool changed = false;
            // Frozen axes hold exactly, whatever the solver did.
            using C = RigidbodyConstraints;
            const C frozen = b.constraints;
            for (int k = 0; k < 3; ++k) {
                const C axis = static_cast<C>(static_cast<int>(C::FreezePositionX) << k);
                if (HasConstraints(frozen, axis) && world.getOrigin()[k] != b.stepStart.getOrigin()[k]) {
                    world.getOrigin()[k] = b.stepStart.getOrigin()[k];
                    changed = true;
                }
            }
            if (HasConstraints(frozen, C::FreezeRotation) && world.getBasis() != b.stepStart.getBasis()) {
                world.setBasis(b.stepStart.getBasis());
                changed = true;
            }
            if (changed) {
                body.setWorldTransform(world);
                body.setInterpolationWorldTransform(world);
            }
            const btScalar limit = std::max(rb->maxAngularVelocity, 0.0f);
            const btVector3 w = body.getAngularVelocity();
            if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        }
        const btTransform pose = ObjectPose(b);
        b.previous = b.current;
        b.current = pose;
        b.driven = true;
        if (b.writeBack || !SamePose(b.previous, b.current)) {
            b.depth = Depth(rb->transform());
            writeOrder_.push_back(static_cast<int>(i));
        }
        b.writeBack = false;
    }
    SortByDepth(writeOrder_);
    for (const int slot : writeOrder_) {
        BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        if (auto* rb = Resolve<Rigidbody>(b.id)) WritePose(rb->transform(), b.current);
    }
    for (const int slot : writeOrder_) RecordVersions(bodies_[static_cast<std::size_t>(slot)]);
    // Queries between steps see the new poses.
    dynamics_->updateAabbs();
}

void PhysicsWorld::SortByDepth(std::vector<int>& slots) {
    // Parents first: a parent's write moves its children.
    std::sort(slots.begin(), slots.end(), [this](int x, int y) {
        const int dx = bodies_[static_cast<std::size_t>(x)].depth;
        const int dy = bodies_[static_cast<std::size_t>(y)].depth;
        return dx != dy ? dx < dy : x < y;
    });
}

void PhysicsWorld::RecordVersions(BodyRecord& b) {
    const Rigidbody* rb = Resolve<Rigidbody>(b.id);
    if (!rb) return;
    b.version = rb->transform().Version();
    for (const std::vector<int>* list : {&b.solids, &b.triggers}) {
        for (const int s : *list) {
            ColliderRecord& r = colliders_[static_cast<std::size_t>(s)];
            if (const Collider* c = Resolve<Collider>(r.id)) r.version = c->transform().Version();
        }
    }
}

bool PhysicsWorld::StepDueThisFrame() const {
    // The frame loop's own test for another fixed step.
    const TimeState& clock = world_.Loop().Clock();
    return clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9;
}

void PhysicsWorld::WriteInterpolated(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    writeOrder_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& b = bodies_[i];
        if (!b.used || !b.driven) continue;
        const Rigidbody* rb = Resolve<Rigidbody>(b.id);
        // Untouched since the physics wrote it; a transform moved by code wins.
        if (!rb || rb->interpolation == RigidbodyInterpolation::None || rb->transform().Version() != b.version) {
            continue;
        }
        b.depth = Depth(rb->transform());
        writeOrder_.push_back(static_cast<int>(i));
    }
    if (writeOrder_.empty()) return;
    SortByDepth(writeOrder_);
    const btScalar dt = world_.Loop().Clock().fixedDeltaTime;
    for (const int slot : writeOrder_) {
        BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        auto* rb = Resolve<Rigidbody>(b.id);
        btTransform pose;
        if (rb->interpolation == RigidbodyInterpolation::Interpolate) {
            pose.setOrigin(b.previous.getOrigin().lerp(b.current.getOrigin(), alpha));
            pose.setRotation(b.previous.getRotation().slerp(b.current.getRotation(), alpha));
        } else {
            const btScalar ahead = alpha * dt;
            pose.setOrigin(b.current.getOrigin() + b.body->getLinearVelocity() * ahead);
            const btVector3 w = b.body->getAngularVelocity();
            const btScalar angle = w.length() * ahead;
            const btQuaternion turn = angle > 0 ? btQuaternion(w.normalized(), angle) : btQuaternion::getIdentity();
            pose.setRotation(turn * b.current.getRotation());
        }
        WritePose(rb->transform(), pose);
    }
    for (const int slot : writeOrder_) RecordVersions(bodies_[static_cast<std::size_t>(slot)]);
}

void PhysicsWorld::BeginFrame() {
    if (StepDueThisFrame()) {
        // The fixed updates see the physics poses, not the blended ones.
        writeOrder_.clear();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            BodyRecord& b = bodies_[i];
            if (!b.used || !b.driven) continue;
            const Rigidbody* rb = Resolve<Rigidbody>(b.id);
            if (!rb || rb->interpolation == RigidbodyInterpolation::None || rb->transform().Version() != b.version) {
                continue;
            }
            b.depth = Depth(rb->transform());
            writeOrder_.push_back(static_cast<int>(i));
        }
        SortByDepth(writeOrder_);
        for (const int slot : writeOrder_) {
            BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
            if (auto* rb = Resolve<Rigidbody>(b.id)) WritePose(rb->transform(), b.current);
        }
        for (const int slot : writeOrder_) RecordVersions(bodies_[static_cast<std::size_t>(slot)]);
    } else {
        const TimeState& clock = world_.Loop().Clock();
        WriteInterpolated(static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime));
    }
}

// ---- Bullet's hooks -------------------------------------------------------

void PhysicsWorld::TickCallback(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    self->tracker_.Record(*world->getDispatcher());
}

bool PhysicsWorld::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    const auto layersA = static_cast<std::uint32_t>(a->getUserIndex3());
    const auto layersB = static_cast<std::uint32_t>(b->getUserIndex3());
    for (std::uint32_t bits = layersA; bits; bits &= bits - 1) {
        if (layerMatrix_[std::countr_zero(bits)] & layersB) return true;
    }
    return false;
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    PhysicsWorld* self = stepping_;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (self && !self->ObjectsMayCollide(a, b)) {
        // Ignored layers: whatever the pair touched before stops counting.
        if (pair.m_algorithm) {
            self->manifoldScratch_.resize(0);
            pair.m_algorithm->getAllContactManifolds(self->manifoldScratch_);
            for (int i = 0; i < self->manifoldScratch_.size(); ++i) self->manifoldScratch_[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PhysicsWorld::ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    const PhysicsWorld* self = stepping_;
    if (!self) return true;
    const int layerA = a->getUserIndex2();
    const int layerB = b->getUserIndex2();
    if (layerA < 0 || layerB < 0) return true;
    return self->LayersCollide(layerA, layerB);
}

bool PhysicsWorld::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                const btCollisionObjectWrapper* b, int, int) {
    const PhysicsWorld* self = stepping_;
    if (!self) return false;
    const int slotA = ColliderSlotOfWrapper(a);
    const int slotB = ColliderSlotOfWrapper(b);
    const int count = static_cast<int>(self->colliders_.size());
    if (slotA < 0 || slotB < 0 || slotA >= count || slotB >= count) return false;
    const ColliderRecord& ra = self->colliders_[static_cast<std::size_t>(slotA)];
    const ColliderRecord& rb = self->colliders_[static_cast<std::size_t>(slotB)];
    point.m_combinedFriction =
        PhysicMaterial::Combine(ra.friction, ra.frictionCombine, rb.friction, rb.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(ra.bounciness, ra.bounceCombine, rb.bounciness, rb.bounceCombine);
    return false;
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    struct Side {
        int body = -1;
        bool dynamic = false;
        bool trigger = false;
    };
    const auto side = [this](const btBroadphaseProxy* proxy) {
        Side s;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int index = object->getUserIndex();
        if (object->getUserIndex2() == BodyObject) {
            s.body = index;
        } else if (object->getUserIndex2() == ColliderObject) {
            const ColliderRecord& r = owner->colliders_[static_cast<std::size_t>(index)];
            s.body = r.body;
            s.trigger = r.isTrigger;
        }
        s.dynamic = s.body >= 0 && !owner->bodies_[static_cast<std::size_t>(s.body)].kinematic;
        return s;
    };
    const Side a = side(p0);
    const Side b = side(p1);
    if (a.body >= 0 && a.body == b.body) return false;
    // Like the usual engine: triggers need a body on one side, collisions a moving one.
    if (a.trigger || b.trigger) return a.body >= 0 || b.body >= 0;
    return a.dynamic || b.dynamic;
}

}  // namespace engine
