/*
 * Ties a collider to the physics world: activation adds it, and deactivation or destruction
 * removes it if physics_ is set. Derived classes name a run of their own fields once, and copies
 * of those bytes let the physics notice a changed shape.
 */
#include "engine/physics/Collider.h"

#include <cassert>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/CachedCast.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::Describe(Fields<Collider>& f) {
    f("isTrigger", &Collider::isTrigger);
    f("enabled", &Collider::enabled);
    f("sharedMaterial", &Collider::sharedMaterial);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // GetComponentInParent<Rigidbody>(true), asked every step a collider moves.
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components())
            if (auto* body = CachedCast<Rigidbody>(c.get())) return body;
    }
    return nullptr;
}

void Collider::KeepShapeFields(const void* first, std::size_t bytes) {
    const auto at = static_cast<const std::byte*>(first) - reinterpret_cast<const std::byte*>(this);
    // The offset must fit 16 bits and the run must fit the 24-byte copy; a longer one would make
    // CopyShapeFields write past its array.
    assert(at > 0 && at + static_cast<std::ptrdiff_t>(bytes) <= 0xffff && bytes <= ShapeFieldBytes{}.size());
    shapeFieldsAt_ = static_cast<std::uint16_t>(at);
    shapeFieldsBytes_ = static_cast<std::uint8_t>(bytes);
}

bool Collider::CopyShapeFields(ShapeFieldBytes& out) const {
    if (shapeFieldsBytes_ == 0) return false;
    std::memcpy(out.data(), reinterpret_cast<const std::byte*>(this) + shapeFieldsAt_, shapeFieldsBytes_);
    return true;
}

Bounds Collider::bounds() const {
    Bounds b;
    if (physics_ && physics_->ColliderBounds(*this, b)) return b;
    return Bounds(transform().Position(), Vector3::zero());
}

void Collider::OnActivated() {
    // Without a current physics world nothing is added, and the later removal is skipped as long
    // as physics_ is null.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddCollider(*this);
}

void Collider::OnDeactivated() {
    if (physics_) physics_->RemoveCollider(*this);
}

}  // namespace engine
