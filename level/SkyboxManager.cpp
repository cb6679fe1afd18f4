/*
 * Places the tagged sky object relative to the player's car and scrolls its texture.
 * SetSkyboxStuff finds the object and its material, measures the distances to the car and sets
 * isSkyboxSet; Update then reuses those results and does nothing until that flag, the target and
 * the sky object are all there. The car arrives through LevelController, either already present in
 * Start or later through its event.
 */
#include "level/SkyboxManager.h"

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "vehicles/CarController.h"

SkyboxManager* SkyboxManager::Instance = nullptr;

void SkyboxManager::Awake() { Instance = this; }

void SkyboxManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SkyboxManager::Start() {
    if (LevelController* level = LevelController::Instance) {
        // The car may have been set before this listener existed, so that case is handled
        // directly; later cars come through the event.
        if (level->PlayerCar) OnPlayerCarSet();
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    }
    SetSkyboxStuff();
}

void SkyboxManager::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    target = level && level->PlayerCar ? &level->PlayerCar->gameObject() : nullptr;
    SetSkyboxStuff();
}

void SkyboxManager::SetTarget(engine::GameObject* newTarget) { target = newTarget; }

void SkyboxManager::SetSkyboxOverrided(bool overrided, float speed) {
    isSkyboxOverrided = overrided;
    skyboxSpeed = speed;
}

void SkyboxManager::SetSkyboxStuff() {
    skyBgObj = engine::GameObject::FindWithTag(kSkyboxTag);
    // Leaving here keeps isSkyboxSet and the old distances as they were; the next OnPlayerCarSet
    // tries again.
    if (!skyBgObj || !target) return;
    skybox_mat = nullptr;
    if (auto* renderer = skyBgObj->GetComponentInChildren<engine::MeshRenderer>()) {
        if (!renderer->sharedMaterials.empty()) skybox_mat = renderer->sharedMaterials.front().Get();
    }
    engine::Transform& sky = skyBgObj->transform();
    const engine::Vector3 car = target->transform().Position();
    engine::Vector3 at = sky.Position();
    at.x = car.x;
    sky.SetPosition(at);
    const int level = LevelDataManager::Instance ? LevelDataManager::Instance->GetUniqueCurrentLevelNumber() : -1;
    const bool endless = GameManager::Instance && GameManager::Instance->IsEndless;
    // Distances are measured when the level number changes, or in endless mode when the flag has
    // been cleared, since the number alone may not change there. With the car at y 2 and the sky
    // at y -10 the distance is 12, so a car at y 5 later puts the sky at y -7.
    if (currentLoadedLevel != level || (endless && !isSkyboxSet)) {
        currentLoadedLevel = level;
        skybox_y_distance = car.y - at.y;
        skybox_z_distance = car.z - at.z;
    }
    if (skybox_mat && skybox_mat->HasProperty(engine::Material::kOffsetProperty)) {
        // At car x 250 the offset is 250 * -0.001 = -0.25. It comes from the position, not from a
        // running sum, so driving back restores the earlier offset.
        skybox_mat->SetFloat(engine::Material::kOffsetProperty, car.x * kScrollPerMetre);
    }
    isSkyboxSet = true;
}

void SkyboxManager::Update() {
    const LevelController* level = LevelController::Instance;
    const bool running = level && level->gameState == GameState::Running;
    // An overridden scroll goes on even when the game is not in the Running state.
    if (!running && !isSkyboxOverrided) return;
    if (!target || !isSkyboxSet || !skyBgObj) return;
    const engine::Vector3 car = target->transform().Position();
    if (skybox_mat && skybox_mat->HasProperty(engine::Material::kOffsetProperty)) {
        if (isSkyboxOverrided) {
            // This offset builds up over time: speed 0.1 for 2 seconds lowers skyboxPos by 0.2. It
            // is not reset when the override changes.
            skyboxPos -= skyboxSpeed * engine::Time::DeltaTime();
            skybox_mat->SetFloat(engine::Material::kOffsetProperty, skyboxPos);
        } else {
            skybox_mat->SetFloat(engine::Material::kOffsetProperty, car.x * kScrollPerMetre);
        }
    }
    engine::Transform& sky = skyBgObj->transform();
    const engine::Vector3 own = sky.Position();
    const bool keepY = LocalDataManager::Instance && LocalDataManager::Instance->doNotChangeSkyboxY;
    const bool curved = LevelPath::Instance && LevelPath::Instance->IsCurvedLevel();
    // The sky takes the car's x in every case. Its height follows unless doNotChangeSkyboxY is
    // set, and its z moves just on curved levels; otherwise it keeps its own value.
    sky.SetPosition({car.x, keepY ? own.y : car.y - skybox_y_distance, curved ? car.z - skybox_z_distance : own.z});
}
