#pragma once

#include <vector>

#include "core/BoolVariable.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Light;
}  // namespace engine

/// Switches the game's lights for the menus: the main menu and the garage
/// turn them off (all but those tagged "MenuLight") and a level turns them
/// back on. The lights are the game manager's list, taken at each switch.
class SceneLightsToggler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SceneLightsToggler>& f);

    static constexpr const char* kMenuLightTag = "MenuLight";

    std::vector<engine::Ref<engine::Light>> sceneLights;
    /// Set to the last switch, for whoever shows the lights' state.
    engine::AssetRef<BoolVariable> lightsEnabledBoolVariable;

    void ToggleSceneLights(bool enabled);
    /// The last switch; true before any.
    bool LightsEnabled() const { return lightsEnabled_; }

private:
    bool lightsEnabled_ = true;
};
