#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"

namespace engine {

void Collider::Describe(Fields<Collider>& f) {
    f("isTrigger", &Collider::isTrigger);
    f("enabled", &Collider::enabled);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

}  // namespace engine
