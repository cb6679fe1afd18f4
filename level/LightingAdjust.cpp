/*
 * Start overrides the game's directional lights and OnDestroy undoes it, with changed_ as the link
 * between them. The lights come from the game manager, so without one nothing is changed and
 * nothing is put back.
 */
#include "level/LightingAdjust.h"

#include "core/GameManager.h"
#include "engine/graphics/Light.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void LightingAdjust::Describe(engine::Fields<LightingAdjust>& f) {
    f("LightDirection", &LightingAdjust::LightDirection);
    f("lightIntensity", &LightingAdjust::lightIntensity);
}

void LightingAdjust::Start() {
    const GameManager* game = GameManager::Instance;
    if (!game) return;
    for (const engine::Ref<engine::GameObject>& go : game->GetGameLights()) {
        engine::Light* light = go ? go->GetComponent<engine::Light>() : nullptr;
        if (!light || light->type != engine::LightType::Directional || !light->Enabled()) continue;
        directionalLight = light;
        originalIntensity = light->intensity;
        // Must run before the two writes below, or the override itself would be saved as the
        // original. Suns at 1.5 and 0.8 both go to lightIntensity and later return to 1.5 and 0.8.
        originalDirectionOfLight = light->transform().Rotation();
        // Every light changed is remembered, so each one is put back, not only the last.
        changed_.push_back({light, light->intensity, light->transform().Rotation()});
        light->intensity = lightIntensity;
        if (LightDirection) light->transform().SetRotation(LightDirection->transform().Rotation());
    }
}

void LightingAdjust::OnDestroy() {
    for (const Changed& c : changed_) {
        engine::Light* light = c.light.Get();
        // A light destroyed in the meantime has nothing to restore.
        if (!light) continue;
        light->intensity = c.intensity;
        if (LightDirection) light->transform().SetRotation(c.rotation);
    }
    changed_.clear();
}
