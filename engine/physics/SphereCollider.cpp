/*
 * Holds a ball's numbers, names them for the field reader after the base collider's own, and
 * copies them unscaled into the shape record.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Fields.h"

namespace engine {

// One byte span covers both fields, so radius must stay declared straight after center.
SphereCollider::SphereCollider() { KeepShapeFields(&center, sizeof(center) + sizeof(radius)); }

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Base<Collider>();
    f("center", &SphereCollider::center);
    f("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace engine
