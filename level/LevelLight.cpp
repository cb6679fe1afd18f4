/*
 * Looks up the base scene's sun by name, keeps a reference to it and toggles its active state.
 */
#include "level/LevelLight.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/FogParameters.h"

void LevelLight::Describe(engine::Fields<LevelLight>& f) { f("baseSceneLight", &LevelLight::baseSceneLight); }

void LevelLight::Start() {
    baseSceneLight = engine::GameObject::Find(FogParameters::kSunName);
    if (baseSceneLight) baseSceneLight->SetActive(false);
}

void LevelLight::OnDestroy() {
    // Empty when Start found no sun or the object is already gone.
    if (baseSceneLight) baseSceneLight->SetActive(true);
}
