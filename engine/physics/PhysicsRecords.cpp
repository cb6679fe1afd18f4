/*
 * Keeps the slot tables behind the physics components and the two-way links between component,
 * record and Bullet object. Linking takes a freed slot or grows the table; unlinking only cuts the
 * link and hands back the slot, and the record stays used until it is freed. A reservation made
 * ahead holds table room, collider lists and geometries for one object, which later links draw on,
 * so they need no table growth. User indices written by the Tag methods lead contacts back to
 * slots, and changes queued here wait until the structure mark is taken.
 */
#include "engine/physics/PhysicsRecords.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>

namespace engine {

PhysicsRecords::PhysicsRecords(PhysicsWorld& owner, World& world) : owner_(owner), world_(world) {}

// Counts by flag, not by table size, because freed records stay in the table as empty slots.
int PhysicsRecords::BodyCount() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const BodyRecord& b) { return b.used; }));
}

int PhysicsRecords::ColliderCount() const {
    return static_cast<int>(
        std::count_if(colliders_.begin(), colliders_.end(), [](const ColliderRecord& r) { return r.used; }));
}

// The slot freed last is reused first. A growing table moves its records, so references into it do
// not outlive a link.
template <class C, class R>
int PhysicsRecords::LinkTo(C& component, std::vector<R>& table, std::vector<int>& free) {
    assert(!component.physics_ && "a component registered with the physics twice");
    if (component.physics_) return -1;
    int slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
        table[static_cast<std::size_t>(slot)] = R{};
    } else {
        // Growth keeps the room reserved past the size.
        const std::size_t room = RoomFor(table);
        // The new record must fit without eating into reserved room. With 10 records, room for 4
        // more and capacity 12, 10 + 1 + 4 = 15 exceeds 12, so capacity becomes max(24, 15) = 24.
        if (table.size() + 1 + room > table.capacity())
            table.reserve(std::max(table.capacity() * 2, table.size() + 1 + room));
        table.emplace_back();
        slot = static_cast<int>(table.size()) - 1;
        // Room for every slot on the free list, so that a removal mid-run (a coin taken) allocates nothing.
        if (free.capacity() < table.capacity()) free.reserve(table.capacity());
    }
    R& record = table[static_cast<std::size_t>(slot)];
    record.used = true;
    record.id = component.Id();
    component.physics_ = &owner_;
    component.slot_ = slot;
    return slot;
}

// The link fields are cleared before the record is checked, so the component ends up unlinked even
// when -1 is returned. The record keeps its contents, letting the caller take down what the slot
// holds before freeing it.
template <class C, class R>
int PhysicsRecords::UnlinkFrom(C& component, const std::vector<R>& table) {
    assert(component.physics_ == &owner_ && "a component of another physics world");
    const int slot = component.slot_;
    component.physics_ = nullptr;
    component.slot_ = -1;
    if (slot < 0 || slot >= static_cast<int>(table.size())) return -1;
    const R& record = table[static_cast<std::size_t>(slot)];
    assert(record.used && record.id == component.Id() && "a stale physics link");
    if (!record.used || record.id != component.Id()) return -1;
    return slot;
}

int PhysicsRecords::Link(Collider& collider) {
    const int slot = LinkCollider(collider);
    if (slot >= 0) {
        ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
        r.component = &collider;
        r.transform = &collider.transform();
    }
    return slot;
}

// The first reservation for the collider's object that still expects colliders serves it, along
// with one of its prebuilt geometries; any other collider is linked the ordinary way.
int PhysicsRecords::LinkCollider(Collider& collider) {
    if (colliderRoom_ > 0) {
        // A collider a reservation counted takes its room.
        const ObjectId object = collider.gameObject().Id();
        for (Reservation& r : reservations_) {
            if (r.newColliders > 0 && r.object == object) {
                --r.newColliders;
                // Lowered before LinkTo, which adds one for the new record itself. With 10 records
                // and 4 reserved, capacity is at least 14, and 10 + 1 + 3 = 14 still fits; with
                // the old count it would ask for 15 and could grow the table.
                --colliderRoom_;
                const int slot = LinkTo(collider, colliders_, freeColliders_);
                if (slot >= 0 && !r.geometry.empty()) {
                    colliders_[static_cast<std::size_t>(slot)].geometry = std::move(r.geometry.back());
                    r.geometry.pop_back();
                }
                return slot;
            }
        }
    }
    return LinkTo(collider, colliders_, freeColliders_);
}
int PhysicsRecords::Link(Rigidbody& body) {
    // Comes before LinkTo for the same reason: the body's own reserved place must not be counted
    // on top of the record being added.
    const int reservation = TakeReservation(body);
    const int slot = LinkTo(body, bodies_, freeBodies_);
    if (slot < 0 || reservation < 0) return slot;
    Reservation& r = reservations_[static_cast<std::size_t>(reservation)];
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    // Moving hands over the lists' buffers, so the capacity set aside in Reserve goes with them.
    b.solids = std::move(r.solids);
    b.triggers = std::move(r.triggers);
    b.reservation = reservation;
    r.linked = true;
    return slot;
}

// A reservation outlives its body: once the body is freed, the next body on the same object finds
// it again. Reservations whose lists are in use are passed over.
int PhysicsRecords::TakeReservation(const Rigidbody& body) {
    const ObjectId object = body.gameObject().Id();
    for (std::size_t i = 0; i < reservations_.size(); ++i) {
        Reservation& r = reservations_[i];
        if (r.linked || r.object != object) continue;
        // Room is given up on the first link only. A second decrement on a relink would take away
        // room that belongs to another reservation.
        if (!r.taken) {
            r.taken = true;
            --bodyRoom_;
        }
        return static_cast<int>(i);
    }
    return -1;
}

// Ownership passes to the caller, and the geometry does not return to the reservation when the
// body is freed.
std::unique_ptr<ColliderGeometry> PhysicsRecords::TakeGeometry(int bodySlot) {
    const BodyRecord& b = BodyAt(bodySlot);
    if (b.reservation < 0) return nullptr;
    std::vector<std::unique_ptr<ColliderGeometry>>& kept =
        reservations_[static_cast<std::size_t>(b.reservation)].geometry;
    if (kept.empty()) return nullptr;
    std::unique_ptr<ColliderGeometry> g = std::move(kept.back());
    kept.pop_back();
    return g;
}

// Must run before the record is reset, which would destroy the lists and lose the reservation
// index. Clearing keeps their capacity, and dropping the linked flag lets the next body take them.
void PhysicsRecords::KeepLists(BodyRecord& b) {
    if (b.reservation < 0) return;
    Reservation& r = reservations_[static_cast<std::size_t>(b.reservation)];
    b.solids.clear();
    b.triggers.clear();
    r.solids = std::move(b.solids);
    r.triggers = std::move(b.triggers);
    r.linked = false;
}

void PhysicsRecords::Reserve(ObjectId object, int newColliders, int colliders) {
    Reservation r;
    r.object = object;
    r.newColliders = std::max(newColliders, 0);
    r.solids.reserve(static_cast<std::size_t>(std::max(colliders, 1)));
    r.triggers.reserve(static_cast<std::size_t>(std::max(colliders, 1)));
    // A geometry for each collider to be built into when it is placed, should the spares run out.
    ColliderShape box;
    box.kind = ColliderShape::Kind::Box;
    box.size = Vector3::one();
    // With 2 new colliders and 5 in all, 5 are built: 2 go to the new colliders as they link, and
    // 3 stay for TakeGeometry.
    const int geometries = std::max({colliders, newColliders, 0});
    r.geometry.reserve(static_cast<std::size_t>(geometries));
    for (int i = 0; i < geometries; ++i) r.geometry.push_back(ColliderGeometry::Build(box, Vector3::one(), false));
    reservations_.push_back(std::move(r));
    ++bodyRoom_;
    colliderRoom_ += static_cast<std::size_t>(std::max(newColliders, 0));
    // The room covers every reservation still waiting, not just this one: with 10 records and 2
    // bodies already awaited, this call makes space for 13. Reserving may move the tables.
    bodies_.reserve(bodies_.size() + bodyRoom_);
    colliders_.reserve(colliders_.size() + colliderRoom_);
    freeBodies_.reserve(bodies_.capacity());
    freeColliders_.reserve(colliders_.capacity());
    // Each body and collider is queued at most once a flush.
    pendingBodies_.reserve(bodies_.capacity());
    pendingHomes_.reserve(colliders_.capacity());
}

int PhysicsRecords::Link(HingeJoint& joint) { return LinkTo(joint, joints_, freeJoints_); }
int PhysicsRecords::Link(ConstantForce& force) { return LinkTo(force, forces_, freeForces_); }
int PhysicsRecords::Unlink(Collider& collider) { return UnlinkFrom(collider, colliders_); }
int PhysicsRecords::Unlink(Rigidbody& body) { return UnlinkFrom(body, bodies_); }
int PhysicsRecords::Unlink(HingeJoint& joint) { return UnlinkFrom(joint, joints_); }
int PhysicsRecords::Unlink(ConstantForce& force) { return UnlinkFrom(force, forces_); }

void PhysicsRecords::TagBody(btRigidBody& body, int slot) {
    body.setUserPointer(&owner_);
    body.setUserIndex(slot);
    body.setUserIndex2(static_cast<int>(Kind::Body));
    // No layer bits yet, so the body matches no layer mask until SetLayers gives it some.
    body.setUserIndex3(0);
}

void PhysicsRecords::TagCollider(btCollisionObject& object, int slot, int layer) {
    object.setUserPointer(&owner_);
    object.setUserIndex(slot);
    object.setUserIndex2(static_cast<int>(Kind::Collider));
    // An object carries a bit, a shape the plain number: layer 3 is stored as 8 here and as 3 by
    // TagShape. The layer must be within 0 to 31.
    object.setUserIndex3(static_cast<int>(1u << layer));
}

void PhysicsRecords::TagShape(btCollisionShape& shape, int slot, int layer) {
    shape.setUserPointer(&owner_);
    shape.setUserIndex(slot);
    shape.setUserIndex2(layer);
}

// The child index matters for a body only; a collider object is its own answer whatever the index.
// An index outside the compound gives -1.
int PhysicsRecords::ColliderSlotOf(const btCollisionObject& object, int childIndex) const {
    switch (KindOf(object)) {
        case Kind::Body: {
            const int slot = SlotOf(object);
            if (slot < 0 || slot >= static_cast<int>(bodies_.size())) return -1;
            const BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
            if (!b.used || !b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
            return ColliderSlotOf(*b.compound->getChildShape(childIndex));
        }
        case Kind::Collider:
            return SlotOf(object);
        case Kind::None:
            break;
    }
    return -1;
}

// Walks outward from the innermost shape. A mesh triangle's shape has no slot, so the search goes
// on to the mesh around it. The wrapper must not be null.
int PhysicsRecords::ColliderSlotOf(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        const int slot = ColliderSlotOf(*w->getCollisionShape());
        if (slot >= 0) return slot;
    }
    const btCollisionObject& object = *wrapper->getCollisionObject();
    // A body object's index is a body slot, so returning it here would name an unrelated collider.
    return KindOf(object) == Kind::Collider ? SlotOf(object) : -1;
}

// The flag keeps a slot from being queued twice, while the structure mark is set even when it is
// already queued.
void PhysicsRecords::QueueHome(int colliderSlot) {
    ColliderRecord& r = ColliderAt(colliderSlot);
    if (!r.needsHome) {
        r.needsHome = true;
        pendingHomes_.push_back(colliderSlot);
    }
    structureDirty_ = true;
}

void PhysicsRecords::QueueRebuild(int bodySlot) {
    BodyRecord& b = BodyAt(bodySlot);
    if (!b.used || b.shapeDirty) return;
    b.shapeDirty = true;
    pendingBodies_.push_back(bodySlot);
    structureDirty_ = true;
}

bool PhysicsRecords::TakeStructureDirty() {
    const bool dirty = structureDirty_;
    structureDirty_ = false;
    return dirty;
}

// Checks both directions, since either side could be stale alone: each collider with a body must
// appear exactly once in the list matching its trigger flag, and each listed slot must point back
// to that body.
void PhysicsRecords::CheckLinks() const {
#ifndef NDEBUG
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderRecord& r = colliders_[i];
        const int slot = static_cast<int>(i);
        if (!r.used || r.body < 0) continue;
        const BodyRecord& b = BodyAt(r.body);
        assert(b.used && b.id == r.bodyId && "a collider linked to a body that is gone");
        const std::vector<int>& list = r.isTrigger ? b.triggers : b.solids;
        assert(std::count(list.begin(), list.end(), slot) == 1 && "a collider missing from its body's list");
        assert(r.attached && r.geometry && "a collider on a body without its shape");
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const BodyRecord& b = bodies_[i];
        if (!b.used) continue;
        for (const std::vector<int>* list : {&b.solids, &b.triggers}) {
            for (const int s : *list) {
                const ColliderRecord& r = ColliderAt(s);
                assert(r.used && r.body == static_cast<int>(i) && "a body lists a collider that is not its");
                assert(r.isTrigger == (list == &b.triggers) && "a trigger among the solids, or the reverse");
            }
        }
    }
#endif
}

// A dynamic body never counts as settled, because the simulation moves it without a stamp; nor
// does a collider object that follows a body. The comparison is strict: something stamped in step
// 7 is unsettled during step 7 and settled in step 8 unless stamped again.
bool PhysicsRecords::Settled(const btCollisionObject& object) const {
    const int slot = SlotOf(object);
    switch (KindOf(object)) {
        case Kind::Body: {
            const BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
            return b.used && b.kinematic && b.changedStep < step_;
        }
        case Kind::Collider: {
            const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
            return r.used && r.body < 0 && r.changedStep < step_;
        }
        case Kind::None:
            break;
    }
    return false;
}

}  // namespace engine
