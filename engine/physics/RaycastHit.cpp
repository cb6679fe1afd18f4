/*
 * Looks both references up anew on each call, body first, and returns null when neither yields an
 * object.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody.Get()) return &body->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

}  // namespace engine
