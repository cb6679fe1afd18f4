/*
 * Composes a collider's pose in its body's frame by climbing the parents, or from world poses when
 * the body is not an ancestor.
 */
#include "engine/physics/PhysicsPose.h"

namespace engine {

btTransform PhysicsPose::InBody(const Transform& t, const Transform& body) {
    if (&t == &body) return btTransform::getIdentity();
    Vector3 position = t.LocalPosition();
    Quaternion rotation = t.LocalRotation();
    const Transform* node = t.Parent();
    for (; node && node != &body; node = node->Parent()) {
        position = node->LocalPosition() + node->LocalRotation() * Vector3::Scale(node->LocalScale(), position);
        rotation = node->LocalRotation() * rotation;
    }
    if (!node) return Of(body).inverse() * Of(t);
    // The body's own scale is applied here, because the loop stops before reaching it.
    return BulletConvert::ToBt(Vector3::Scale(body.LossyScale(), position), Quaternion::Normalize(rotation));
}

}  // namespace engine
