#include "engine/graphics/Camera.h"

#include <vector>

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

Camera* Camera::main() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    std::vector<Camera*> cameras;
    world->FindObjectsOfType(cameras);
    for (Camera* c : cameras)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace engine
