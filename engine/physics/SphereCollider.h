#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A ball of `radius` around `center`; the largest axis of the object's scale
/// scales the radius.
class SphereCollider final : public Collider {
public:
    static void Describe(Fields<SphereCollider>& f);
    ColliderShape Shape() const override;

    Vector3 center = Vector3::zero();
    float radius = 0.5f;
};

}  // namespace engine
