#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;

/// One point where two colliders touch, as seen from `thisCollider`: the
/// normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
    /// Distance between the shapes at the point; negative while they overlap.
    float separation = 0.0f;
};

}  // namespace engine
