/*
 * Keeps enabled cameras listed in their world's render registry and converts points between world
 * space and the 0..1 viewport. OnEnable and OnDisable maintain the list that main() searches, so a
 * disabled camera cannot be found there. The two conversions share the same half-height and aspect
 * arithmetic, so a change to one must be mirrored in the other.
 */
#include "engine/graphics/Camera.h"

#include <cmath>

#include "engine/graphics/RenderRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::Describe(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView);
    f("nearClipPlane", &Camera::nearClipPlane);
    f("farClipPlane", &Camera::farClipPlane);
    f("depth", &Camera::depth);
    f("orthographic", &Camera::orthographic);
    f("orthographicSize", &Camera::orthographicSize);
    f("clearFlags", &Camera::clearFlags);
    f("backgroundColor", &Camera::backgroundColor);
    f("cullingMask", &Camera::cullingMask);
    f("rect", &Camera::rect);
    f("targetTexture", &Camera::targetTexture);
}

// Returns null when there is no current world or that world has no registry. Null entries in the
// list are skipped, and with several tagged cameras the first in registry order wins.
Camera* Camera::main() {
    World* world = World::TryCurrent();
    RenderRegistry* registry = world ? RenderRegistry::Find(*world) : nullptr;
    if (!registry) return nullptr;
    for (Camera* c : registry->cameras.Items())
        if (c && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { RenderRegistry::For(*this).cameras.Add(*this, drawPlace_); }

void Camera::OnDisable() { RenderRegistry::For(*this).cameras.Remove(*this, drawPlace_); }

// With a 90 degree field of view the half height is tan(45) = 1, so at aspect 2 a point at local
// (2, 0, 4) gets x = 0.5 + 0.5 * 2 * 0.25 / 2 = 0.625. Behind the camera the scale turns negative,
// which mirrors x and y about the centre, so callers should test z first.
Vector3 Camera::WorldToViewportPoint(const Vector3& point, float aspect) const {
    const Vector3 local = Quaternion::Inverse(transform().Rotation()) * (point - transform().Position());
    float halfHeight = orthographicSize;
    float scale = 1.0f;
    if (!orthographic) {
        halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Points on the camera plane have no place in the view; keep them finite.
        scale = std::fabs(local.z) > 1e-6f ? 1.0f / local.z : 1e6f;
    }
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    return {0.5f + 0.5f * local.x * scale / (halfHeight * safeAspect), 0.5f + 0.5f * local.y * scale / halfHeight,
            local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport, float aspect) const {
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    float halfHeight = orthographicSize;
    float depth = 1.0f;
    if (!orthographic) {
        halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        depth = viewport.z;
    }
    // Undoes the mapping above: x = 0.625 at z = 4 and aspect 2 gives 0.125 * 2 * 1 * 2 * 4 = 2.
    // In an orthographic view depth stays 1, since distance does not change the spread.
    const Vector3 local((viewport.x - 0.5f) * 2.0f * halfHeight * safeAspect * depth,
                        (viewport.y - 0.5f) * 2.0f * halfHeight * depth, viewport.z);
    return transform().Position() + transform().Rotation() * local;
}

}  // namespace engine
