/*
 * Fades a sprite's opacity up and down, scales the object with it and turns it towards a camera.
 * Start stores the camera and the resting scale that the later frames work from, and Update moves
 * the pulse before LateUpdate sets the rotation.
 */
#include "vehicles/PoliceFlash.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float PulseRate = 4.0f;
constexpr float Growth = 1.5f;
}  // namespace

void PoliceFlash::Start() {
    if (engine::Camera* camera = engine::Camera::main()) target = &camera->transform();
    origScale = transform().LocalScale();
    PrepareSprite();
}

void PoliceFlash::PrepareSprite() {
    // A second call, such as Start's after an early one, must not copy the copy and swap the
    // material again.
    if (sprite_) return;
    // Its own copy of the sprite's material: each light pulses on its own.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        const engine::Material* shared =
            renderer->sharedMaterials.empty() ? nullptr : renderer->sharedMaterials.front().Get();
        sprite_ = shared ? std::make_shared<engine::Material>(*shared) : std::make_shared<engine::Material>();
        sprite_->transparent = true;
        sprite_->doubleSided = true;
        tint_ = sprite_->color;
        if (renderer->sharedMaterials.empty()) {
            renderer->sharedMaterials.emplace_back(sprite_);
        } else {
            renderer->sharedMaterials.front().Set(sprite_);
        }
    }
}

void PoliceFlash::Update() {
    opacity += opacityDir * engine::Time::DeltaTime() * PulseRate;
    // Both the direction and the limit are tested, so each end is clamped and turns the pulse just
    // once.
    if (opacityDir > 0 && opacity >= 1) {
        opacity = 1;
        opacityDir = -1;
    } else if (opacityDir < 0 && opacity <= 0) {
        opacity = 0;
        opacityDir = 1;
    }
    // White over the sprite's own colour, which lives in its material here.
    if (sprite_) sprite_->color = engine::Color(tint_.r, tint_.g, tint_.b, opacity);
    // Computed from the stored scale, so growth never builds up: 1 times at opacity 0, 2.5 times
    // at opacity 1.
    transform().SetLocalScale(origScale * (1 + Growth * opacity));
}

void PoliceFlash::LateUpdate() {
    const engine::Transform* camera = target.Get();
    if (!camera) return;
    const engine::Vector3 toCamera = camera->Position() - transform().Position();
    // Forward points away from the camera. When both positions coincide there is no direction, and
    // the old rotation stays.
    if (toCamera.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(-toCamera));
}
