#include "engine/physics/BoxCollider.h"

#include "engine/scene/Fields.h"

namespace engine {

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

}  // namespace engine
