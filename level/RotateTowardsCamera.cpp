/*
 * Copies the main camera's rotation onto the object at each update, while a scene-load
 * subscription, held from OnEnable until OnDisable or OnDestroy, refreshes which camera that is.
 */
#include "level/RotateTowardsCamera.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void RotateTowardsCamera::OnEnable() {
    sceneLoaded_ = engine::World::Current().Scenes().OnSceneLoaded().Add(
        [this](engine::Scene, engine::LoadSceneMode) { mainCam = engine::Camera::main(); });
}

// A listener left behind would outlive the sign; it goes with the enable.
void RotateTowardsCamera::OnDisable() { sceneLoaded_ = {}; }

void RotateTowardsCamera::OnDestroy() { sceneLoaded_ = {}; }

void RotateTowardsCamera::Update() {
    // Covers the time before the first scene-load event; while no camera is found the sign keeps
    // its last rotation.
    if (!mainCam) mainCam = engine::Camera::main();
    if (!mainCam) return;
    transform().SetRotation(mainCam->transform().Rotation());
}
