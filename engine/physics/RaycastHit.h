#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    /// The surface normal at the point, facing the ray's origin side.
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The collider's body; none for a static collider.
    Ref<Rigidbody> rigidbody;
    /// The triangle hit on a triangle mesh, else -1.
    int triangleIndex = -1;

    /// The body's transform, or the collider's when it has no body.
    Transform* transform() const;
};

}  // namespace engine
