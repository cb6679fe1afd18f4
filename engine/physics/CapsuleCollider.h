#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/FieldLimit.h"

namespace engine {

/// A capsule around `center` along the local axis `direction` (0 = x, 1 = y,
/// 2 = z); `height` is the full length, caps included, and never less than
/// the diameter.
class CapsuleCollider final : public Collider {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"center", -1e5, 1e5},
        {"radius", 0, 1e4},
        {"height", 0, 1e4},
    };
    CapsuleCollider();
    static void Describe(Fields<CapsuleCollider>& f);
    ColliderShape Shape() const override;

    Vector3 center = Vector3::zero();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
