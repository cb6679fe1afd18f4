/*
 * Describes a box to the physics, both as a shape and as a run of raw bytes for cheap change
 * checks.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Fields.h"

namespace engine {

// The run starts at center and must reach exactly over size, so the two stay adjacent and in this
// order: 12 + 12 = 24 bytes.
BoxCollider::BoxCollider() { KeepShapeFields(&center, sizeof(center) + sizeof(size)); }

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Base<Collider>();
    f("center", &BoxCollider::center);
    f("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

bool BoxCollider::HasShape(const ColliderShape& shape) const {
    // Shape() == shape field by field: the other fields keep their defaults in a box's shape.
    const ColliderShape none;
    return shape.kind == ColliderShape::Kind::Box && shape.center == center && shape.size == size &&
           shape.radius == none.radius && shape.height == none.height && shape.direction == none.direction &&
           shape.mesh == none.mesh && shape.meshRevision == none.meshRevision;
}

}  // namespace engine
