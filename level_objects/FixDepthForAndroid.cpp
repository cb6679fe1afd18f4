/*
 * Adds the depth flag with OR, keeping modes already set; without a camera nothing changes.
 */
#include "level_objects/FixDepthForAndroid.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"

void FixDepthForAndroid::Awake() {
    if (engine::Camera* camera = gameObject().GetComponent<engine::Camera>()) {
        camera->depthTextureMode |= engine::Camera::DepthTextureDepth;
    }
}
