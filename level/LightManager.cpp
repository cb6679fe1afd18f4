/*
 * Looks up the scene's lights afresh on each toggle and switches the directional ones, while Awake
 * publishes the instance and records the ambient intensity.
 */
#include "level/LightManager.h"

#include <vector>

#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/World.h"

LightManager* LightManager::Instance = nullptr;

void LightManager::Awake() {
    Instance = this;
    origIntensity = engine::RenderSettings::Current().ambientIntensity;
}

void LightManager::OnDestroy() {
    // An instance that has since taken the slot stays registered.
    if (Instance == this) Instance = nullptr;
}

void LightManager::ToggleLights(bool enabled) {
    std::vector<engine::Light*> lights;
    engine::World::Current().FindObjectsOfType(lights, true);
    for (engine::Light* light : lights) {
        if (light->type == engine::LightType::Directional) light->SetEnabled(enabled);
    }
}
