#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box, `size` across, centred on `center` (local units, scaled with the object).
class BoxCollider final : public Collider {
public:
    static void Describe(Fields<BoxCollider>& f);
    ColliderShape Shape() const override;

    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
};

}  // namespace engine
