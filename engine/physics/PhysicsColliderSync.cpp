#include "engine/physics/PhysicsColliderSync.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

PhysicsColliderSync::PhysicsColliderSync(PhysicsRecords& records, btDiscreteDynamicsWorld& dynamics)
    : records_(records), dynamics_(dynamics) {
    releasing_.reserve(16);
    rehoming_.reserve(64);
    spareGeometry_.reserve(MaxSpareGeometries);
}

std::unique_ptr<ColliderGeometry> PhysicsColliderSync::TakeSpare(ColliderShape::Kind kind) {
    if (spareGeometry_.empty()) return nullptr;
    // One of the same form keeps its Bullet shape too.
    const ColliderGeometry::Form form =
        kind == ColliderShape::Kind::Sphere ? ColliderGeometry::Form::Sphere : ColliderGeometry::Form::Box;
    std::size_t pick = spareGeometry_.size() - 1;
    for (std::size_t i = 0; i < spareGeometry_.size(); ++i) {
        if (spareGeometry_[i]->GetForm() == form) pick = i;
    }
    std::unique_ptr<ColliderGeometry> spare = std::move(spareGeometry_[pick]);
    spareGeometry_[pick] = std::move(spareGeometry_.back());
    spareGeometry_.pop_back();
    return spare;
}

void PhysicsColliderSync::Add(Collider& collider) {
    const int slot = records_.Link(collider);
    if (slot >= 0) records_.QueueHome(slot);
}

int PhysicsColliderSync::Remove(Collider& collider) {
    const int slot = records_.Unlink(collider);
    if (slot < 0) return -1;
    Detach(slot);
    records_.FreeCollider(slot);
    return slot;
}

void PhysicsColliderSync::ReadMaterial(ColliderRecord& r, const PhysicMaterial* material) {
    r.material = material;
    const PhysicMaterial fallback;
    const PhysicMaterial& m = material ? *material : fallback;
    r.friction = m.dynamicFriction;
    r.bounciness = m.bounciness;
    r.frictionCombine = m.frictionCombine;
    r.bounceCombine = m.bounceCombine;
}

void PhysicsColliderSync::Read(ColliderRecord& r, const Collider& c, const Transform& t) {
    r.enabled = c.enabled;
    r.isTrigger = c.isTrigger;
    r.shape = c.enabled ? c.Shape() : ColliderShape{};
    r.shapeFieldsKept = false;
    r.scale = t.LossyScale();
    r.readLayer = c.gameObject().Layer();
    r.layer = std::clamp(r.readLayer, 0, 31);
    r.version = t.Version();
    r.versionRead = Transform::NewestVersion();
    ReadMaterial(r, c.sharedMaterial.Get());
}

std::unique_ptr<btCollisionObject> PhysicsColliderSync::MakeObject(int slot, bool trigger, bool followsBody) {
    const ColliderRecord& r = records_.ColliderAt(slot);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.geometry->Shape());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= followsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // A static object never wakes; one following a body moves with it every step.
    object->setActivationState(followsBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    records_.TagCollider(*object, slot, r.layer);
    object->setFriction(r.friction);
    object->setRestitution(r.bounciness);
    return object;
}

void PhysicsColliderSync::Home(int slot) {
    ColliderRecord& r = records_.ColliderAt(slot);
    if (!r.used || !r.needsHome) return;
    r.needsHome = false;
    const Collider* c = records_.ComponentOf(r);
    if (!c) return;
    Detach(slot);
    const Transform& t = c->transform();
    Read(r, *c, t);
    if (r.shape.kind == ColliderShape::Kind::None) return;

    r.changedStep = records_.StepNumber();
    const Rigidbody* rb = c->AttachedRigidbody();
    const int body = records_.SlotOf(rb);
    const bool asHull = body >= 0 && !records_.BodyAt(body).kinematic;
    // A new collider may come with a geometry made for it at load, as may a reserved body.
    std::unique_ptr<ColliderGeometry> reuse = r.geometry ? std::move(r.geometry) : TakeSpare(r.shape.kind);
    if (!reuse && body >= 0) reuse = records_.TakeGeometry(body);
    r.geometry = ColliderGeometry::Build(r.shape, r.scale, asHull, std::move(reuse));
    if (!r.geometry) return;
    records_.TagShape(*r.geometry->Shape(), slot, r.layer);

    if (body >= 0) {
        BodyRecord& b = records_.BodyAt(body);
        r.body = body;
        r.bodyId = b.id;
        r.local = PhysicsPose::InBody(t, rb->transform());
        if (r.isTrigger) {
            r.object = MakeObject(slot, true, true);
            r.object->setWorldTransform(b.ObjectPose() * r.local * r.geometry->Offset());
            dynamics_.addCollisionObject(r.object.get());
            b.triggers.push_back(slot);
        } else {
            b.solids.push_back(slot);
            records_.QueueRebuild(body);
        }
    } else {
        r.object = MakeObject(slot, r.isTrigger, false);
        r.object->setWorldTransform(PhysicsPose::Of(t) * r.geometry->Offset());
        dynamics_.addCollisionObject(r.object.get());
    }
    r.attached = true;
}

void PhysicsColliderSync::Detach(int slot) {
    ColliderRecord& r = records_.ColliderAt(slot);
    if (!r.attached) return;
    // Its contacts go with it: whatever sleeps on it must feel that.
    if (r.object && r.body < 0 && !r.isTrigger) WakeTouching(r.object.get());
    if (r.object) {
        dynamics_.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    if (r.body >= 0) {
        BodyRecord& b = records_.BodyAt(r.body);
        if (r.isTrigger) {
            std::erase(b.triggers, slot);
        } else {
            std::erase(b.solids, slot);
            // Out of the compound now: its shape is about to go.
            if (b.compound && r.geometry) b.compound->removeChildShape(r.geometry->Shape());
            records_.QueueRebuild(r.body);
        }
    }
    // Out of Bullet now: kept to be built again.
    if (r.geometry && spareGeometry_.size() < MaxSpareGeometries) spareGeometry_.push_back(std::move(r.geometry));
    r.geometry.reset();
    r.attached = false;
    r.body = -1;
    r.bodyId = {};
}

void PhysicsColliderSync::ReleaseFrom(int bodySlot) {
    const BodyRecord& b = records_.BodyAt(bodySlot);
    // Copied first (detaching changes the body's lists), into kept room: removing a body allocates nothing.
    std::vector<int>& owned = releasing_;
    owned.assign(b.solids.begin(), b.solids.end());
    owned.insert(owned.end(), b.triggers.begin(), b.triggers.end());
    for (const int s : owned) {
        Detach(s);
        records_.QueueHome(s);
    }
}

void PhysicsColliderSync::RehomeSubtree(const Transform& root) {
    // Into kept room: a body added mid-run allocates nothing.
    std::vector<Collider*>& found = rehoming_;
    found.clear();
    root.gameObject().GetComponentsInChildren<Collider>(found, false);
    for (const Collider* c : found) {
        const int slot = records_.SlotOf(*c);
        if (slot >= 0) records_.QueueHome(slot);
    }
    records_.MarkStructureDirty();
}

namespace {

using ColliderRecord = PhysicsRecords::ColliderRecord;
using BodyRecord = PhysicsRecords::BodyRecord;

// Whether the transform's version is the one the record last saw: its own reading, or the one at the
// last write of its body's pose when that came later (versions only grow, and a transform that moved
// since that write has a version past the newest one then).
bool SeenVersion(const ColliderRecord& r, const BodyRecord* bodies, std::uint64_t version) {
    if (version == r.version) return true;
    if (r.body < 0) return false;
    const std::uint64_t written = bodies[r.body].collidersWritten;
    return written > r.versionRead && version <= written;
}

// The usual step: nothing about the collider changed. Loads and compares only, no call: the walk over
// every collider stays in registers, and reads the record, the collider and its transform (the object
// between them only when some layer changed). A transform not up to date (it or one above it moved) is
// left to the full look, as is a layer out of range: both may still turn out unchanged.
bool Unchanged(const ColliderRecord& r, const Collider& c, const BodyRecord* bodies, bool layersChanged) {
    const std::uint64_t version = r.transform->VersionIfUpToDate();
    return version != 0 && SeenVersion(r, bodies, version) && c.enabled == r.enabled && c.isTrigger == r.isTrigger &&
           (!r.enabled || (r.shapeFieldsKept && c.ShapeFieldsAre(r.shapeFields))) &&
           (!layersChanged || c.gameObject().Layer() == r.readLayer) && c.sharedMaterial.Get() == r.material;
}

}  // namespace

void PhysicsColliderSync::Sync() {
    // Nothing below adds records: the walk may take the table's ends once. The
    // records are read through a local, which stays in a register.
    PhysicsRecords& records = records_;
    std::vector<ColliderRecord>& colliders = records.Colliders();
    const BodyRecord* bodies = records.Bodies().data();
    ColliderRecord* const first = colliders.data();
    ColliderRecord* const end = first + colliders.size();
    // Every record's layer was read at its last look, so with no layer changed since they all stand.
    const std::uint64_t layerChanges = GameObject::LayerChanges();
    const bool layersChanged = layerChanges != layerChangesSeen_;
    layerChangesSeen_ = layerChanges;
    for (ColliderRecord* at = first; at != end; ++at) {
        ColliderRecord& r = *at;
        if (!r.used || r.needsHome) continue;
        const Collider* c = r.component;
        assert(c == records.ComponentOf(r) && "a used record names its linked collider");
        if (!c || Unchanged(r, *c, bodies, layersChanged)) continue;
        const int slot = static_cast<int>(at - first);
        const GameObject& object = c->gameObject();
        const Transform& t = object.transform();
        bool rehome = c->enabled != r.enabled || c->isTrigger != r.isTrigger;
        // The shape is compared only when its fields changed since they last matched it.
        if (!rehome && r.enabled && !(r.shapeFieldsKept && c->ShapeFieldsAre(r.shapeFields))) {
            if (c->HasShape(r.shape)) {
                r.shapeFieldsKept = c->CopyShapeFields(r.shapeFields);
            } else {
                rehome = true;
            }
        }
        r.readLayer = object.Layer();
        const int layer = std::clamp(r.readLayer, 0, 31);
        if (layer != r.layer) {
            r.layer = layer;
            r.changedStep = records.StepNumber();
            if (r.object && r.body < 0) fixedChanged_ = true;
            if (r.geometry) PhysicsRecords::SetLayer(*r.geometry->Shape(), layer);
            if (r.object) PhysicsRecords::SetLayers(*r.object, static_cast<int>(1u << layer));
            if (r.body >= 0 && !r.isTrigger) {
                BodyRecord& b = records.BodyAt(r.body);
                b.changedStep = records.StepNumber();
                b.layers = 0;
                for (const int s : b.solids) b.layers |= static_cast<int>(1u << records.ColliderAt(s).layer);
                PhysicsRecords::SetLayers(*b.body, b.layers);
            }
        }
        if (c->sharedMaterial.Get() != r.material) ReadMaterial(r, c->sharedMaterial.Get());
        const std::uint64_t version = t.Version();
        if (!rehome && !SeenVersion(r, bodies, version)) {
            r.version = version;
            r.versionRead = Transform::NewestVersion();
            // A reparented collider may belong to another body now; a scaled one needs a new shape.
            const Rigidbody* rb = BodyOf(r, *c);
            const int body = records.SlotOf(rb);
            if (body != r.body) {
                rehome = true;
            } else if (!(t.LossyScale() == r.scale)) {
                // A box without a body (a prop flattened frame by frame) keeps its shape and object.
                if (body < 0 && r.attached && r.object && r.geometry &&
                    r.geometry->RescaleBox(r.shape, t.LossyScale())) {
                    r.scale = t.LossyScale();
                    records.TagShape(*r.geometry->Shape(), slot, r.layer);
                    r.object->setWorldTransform(PhysicsPose::Of(t) * r.geometry->Offset());
                    dynamics_.updateSingleAabb(r.object.get());
                } else {
                    rehome = true;
                }
            } else if (r.attached && r.body >= 0) {
                const btTransform local = PhysicsPose::InBody(t, rb->transform());
                if (!PhysicsPose::Same(local, r.local)) {
                    r.local = local;
                    if (!r.isTrigger) records.QueueRebuild(r.body);
                }
            } else if (r.attached && r.object) {
                r.object->setWorldTransform(PhysicsPose::Of(t) * r.geometry->Offset());
                // Told to the broadphase even when the box stands (a ball turned about its centre):
                // an object set there stays in its tree of moving leaves, and the trees' shape
                // decides the order in which pairs are found.
                dynamics_.updateSingleAabb(r.object.get());
                r.changedStep = records.StepNumber();
                fixedChanged_ = true;
            }
        }
        if (rehome) records.QueueHome(slot);
    }
    if (fixedChanged_) {
        fixedChanged_ = false;
        WakeTouching(nullptr);
    }
}

const Rigidbody* PhysicsColliderSync::BodyOf(ColliderRecord& r, const Collider& c) const {
    // Collider::AttachedRigidbody searches every component above the collider: a collider moved each
    // step (a spinning coin) keeps the answer while the objects above it and all component lists stand.
    const std::uint64_t changes = records_.OwnerWorld().ComponentChanges();
    const Transform* above = c.transform().Parent();
    if (r.bodyFoundAt == changes) {
        for (const Transform* kept : r.bodyPath) {
            if (kept != above) break;
            if (!above) return r.bodyFound;
            above = above->Parent();
        }
    }
    const Rigidbody* body = c.AttachedRigidbody();
    r.bodyFound = body;
    r.bodyFoundAt = 0;
    above = c.transform().Parent();
    for (const Transform*& kept : r.bodyPath) {
        kept = above;
        if (!above) {
            r.bodyFoundAt = changes;
            break;
        }
        above = above->Parent();
    }
    return body;
}

void PhysicsColliderSync::WakeTouching(const btCollisionObject* object) {
    // Only a sleeping body is woken: with none asleep (the usual step) the manifolds need no walk.
    bool anyAsleep = false;
    for (const BodyRecord& b : records_.Bodies()) {
        if (b.used && b.body && !b.body->isActive() && !b.body->isStaticOrKinematicObject()) {
            anyAsleep = true;
            break;
        }
    }
    if (!anyAsleep) return;
    btDispatcher* dispatcher = dynamics_.getDispatcher();
    const std::uint64_t step = records_.StepNumber();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* fixed = side == 0 ? a : b;
            const btCollisionObject* other = side == 0 ? b : a;
            if (other->isActive() || other->isStaticOrKinematicObject()) continue;
            bool changed = fixed == object;
            if (!object && fixed->isStaticObject() &&
                PhysicsRecords::KindOf(*fixed) == PhysicsRecords::Kind::Collider) {
                const int slot = PhysicsRecords::SlotOf(*fixed);
                changed = records_.HasCollider(slot) && records_.ColliderAt(slot).changedStep == step;
            }
            if (changed) const_cast<btCollisionObject*>(other)->activate(true);
        }
    }
}

void PhysicsColliderSync::FollowBodies() {
    for (const BodyRecord& b : records_.Bodies()) {
        if (!b.used || b.triggers.empty()) continue;
        const btTransform pose = b.ObjectPose();
        for (const int s : b.triggers) {
            const ColliderRecord& r = records_.ColliderAt(s);
            r.object->setWorldTransform(pose * r.local * r.geometry->Offset());
        }
    }
}

bool PhysicsColliderSync::Bounds(int slot, engine::Bounds& out) const {
    if (!records_.HasCollider(slot)) return false;
    const ColliderRecord& r = records_.ColliderAt(slot);
    if (!r.used || !r.attached || !r.geometry) return false;
    btTransform pose;
    if (r.object) {
        pose = r.object->getWorldTransform();
    } else {
        pose = records_.BodyAt(r.body).ObjectPose() * r.local * r.geometry->Offset();
    }
    btVector3 lo, hi;
    r.geometry->Shape()->getAabb(pose, lo, hi);
    out.SetMinMax(BulletConvert::ToVector3(lo), BulletConvert::ToVector3(hi));
    return true;
}

void PhysicsColliderSync::RemoveAll() {
    for (ColliderRecord& r : records_.Colliders()) {
        if (!r.used) continue;
        if (r.object) dynamics_.removeCollisionObject(r.object.get());
        if (Collider* collider = records_.ComponentOf(r)) records_.Unlink(*collider);
    }
}

}  // namespace engine
