#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/FieldLimit.h"

namespace engine {

/// A box, `size` across, centred on `center` (local units, scaled with the object).
class BoxCollider final : public Collider {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr FieldLimit Limits[] = {
        {"center", -1e5, 1e5},
        {"size", 0, 1e5},
    };
    BoxCollider();
    static void Describe(Fields<BoxCollider>& f);
    ColliderShape Shape() const override;
    bool HasShape(const ColliderShape& shape) const override;

    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
};

}  // namespace engine
