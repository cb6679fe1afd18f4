#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// A developer's switch for the game manager's frame-rate overlay.
class ToggleFpsVisibility : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ToggleFpsVisibility>& f) {
        f.Method("FpsVisiblityOnOff", &ToggleFpsVisibility::FpsVisiblityOnOff);
    }

    /// Flips GameManager::SHOW_FPS_ON_SCREEN.
    void FpsVisiblityOnOff();
};
