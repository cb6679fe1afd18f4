/*
 * Describes a capsule to the physics by centre, radius, height and axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/Fields.h"

namespace engine {

CapsuleCollider::CapsuleCollider() {
    // Four adjacent fields in declaration order: 12 + 4 + 4 + 4 = 24 bytes.
    KeepShapeFields(&center, sizeof(center) + sizeof(radius) + sizeof(height) + sizeof(direction));
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Base<Collider>();
    f("center", &CapsuleCollider::center);
    f("radius", &CapsuleCollider::radius);
    f("height", &CapsuleCollider::height);
    f("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // An axis outside 0 to 2 becomes y: 3 and -1 both give 1.
    s.direction = direction < 0 || direction > 2 ? 1 : direction;
    return s;
}

}  // namespace engine
