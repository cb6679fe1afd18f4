#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {

/// The states, parameters and transitions an Animator plays (one layer).
/// Authored as a settings asset:
///
///     {"type": "AnimatorController", "fields": {
///       "defaultState": "Idle",
///       "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Speed", "type": "float"}],
///       "states": [{"name": "Idle", "clip": {"length": 1, "loop": true, "tracks": [...], "events": [...]}},
///                  {"name": "Jump", "speed": 1.5, "clip": {...}}],
///       "transitions": [{"from": "Idle", "to": "Jump", "duration": 0.1,
///                        "conditions": [{"parameter": "Jump", "mode": "if"}]},
///                       {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}}
///
/// The default state is the first one when defaultState is empty.
class AnimatorController : public SettingsAsset {
public:
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    static void Describe(Fields<AnimatorController>& f) {
        f("defaultState", &AnimatorController::defaultState)("parameters", &AnimatorController::parameters);
        f("states", &AnimatorController::states)("transitions", &AnimatorController::transitions);
    }

    /// Index of the state, or -1.
    int FindState(std::string_view name) const {
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace engine
