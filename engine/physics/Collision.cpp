/*
 * Looks the other side's refs up at each call, so the result is null once neither body nor
 * collider resolves.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform* Collision::transform() const {
    if (Rigidbody* body = rigidbody.Get()) return &body->transform();
    if (Collider* other = collider.Get()) return &other->transform();
    return nullptr;
}

}  // namespace engine
