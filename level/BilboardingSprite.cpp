/*
 * Turns an object to the main camera found in Start, again at every LateUpdate; without a target
 * it keeps its rotation.
 */
#include "level/BilboardingSprite.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void BilboardingSprite::Start() {
    if (engine::Camera* main = engine::Camera::main()) target = &main->transform();
    thisTransform = &transform();
}

void BilboardingSprite::LateUpdate() {
    if (!target || !thisTransform) return;
    thisTransform->LookAt(target->Position());
    // LookAt aims the forward axis at the camera; the half turn then points it away, so the
    // sprite's visible side faces the viewer.
    thisTransform->Rotate(engine::Vector3::up(), 180);
}
