/*
 * Turns the game's lights on or off in one call and records the choice in a member and in an
 * optional shared BoolVariable. Each call rebuilds sceneLights from the GameManager, so the list
 * matches the lights known at that moment. Switching off passes over lights with the menu tag,
 * while switching on makes no such exception.
 */
#include "level/SceneLightsToggler.h"

#include "core/GameManager.h"
#include "engine/graphics/Light.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void SceneLightsToggler::Describe(engine::Fields<SceneLightsToggler>& f) {
    f("lightsEnabledBoolVariable", &SceneLightsToggler::lightsEnabledBoolVariable);
    f.Method("ToggleSceneLights", &SceneLightsToggler::ToggleSceneLights);
}

void SceneLightsToggler::ToggleSceneLights(bool enabled) {
    lightsEnabled_ = enabled;
    if (BoolVariable* flag = lightsEnabledBoolVariable.Get()) flag->RuntimeValue = enabled;
    sceneLights.clear();
    if (const GameManager* game = GameManager::Instance) {
        for (const engine::Ref<engine::GameObject>& go : game->GetGameLights()) {
            // An object without a Light gives an empty reference here, so both loops below test
            // each entry before use.
            if (go) sceneLights.emplace_back(go->GetComponent<engine::Light>());
        }
    }
    if (enabled) {
        for (const engine::Ref<engine::Light>& light : sceneLights) {
            if (light) light->SetEnabled(true);
        }
        return;
    }
    for (auto it = sceneLights.rbegin(); it != sceneLights.rend(); ++it) {
        engine::Light* light = it->Get();
        if (light && light->Enabled() && !light->gameObject().CompareTag(kMenuLightTag)) light->SetEnabled(false);
    }
}
