#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `center` along the local axis `direction` (0 = x, 1 = y,
/// 2 = z); `height` is the full length, caps included, and never less than
/// the diameter.
class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields<CapsuleCollider>& f);
    ColliderShape Shape() const override;

    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
