#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/FieldLimit.h"

namespace engine {

/// A ball of `radius` around `center`; the largest axis of the object's scale
/// scales the radius.
class SphereCollider final : public Collider {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"center", -1e5, 1e5},
        {"radius", 0, 1e4},
    };
    SphereCollider();
    static void Describe(Fields<SphereCollider>& f);
    ColliderShape Shape() const override;

    Vector3 center = Vector3::zero();
    float radius = 0.5f;
};

}  // namespace engine
