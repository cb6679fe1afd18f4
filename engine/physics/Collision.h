#pragma once

#include <span>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// A collision as one of the two sides sees it: what it touched, where and
/// how hard. The contact points belong to the physics and are valid only
/// during the call that received them; copy them to keep them.
class Collision {
public:
    /// The other collider, its body (none when static) and its object.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    /// The other side's velocity minus this side's, as the step began.
    Vector3 relativeVelocity;
    /// The total impulse the step applied to this side to keep them apart.
    Vector3 impulse;
    /// Empty when the collision ends.
    std::span<const ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
    /// The other body's transform, or the other collider's when it has no body.
    Transform* transform() const;
};

}  // namespace engine
