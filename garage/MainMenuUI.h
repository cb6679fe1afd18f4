#pragma once

#include "engine/scene/Behaviour.h"

/// The main menu screen. Only the calls of the start-up flow exist so far.
class MainMenuUI : public engine::Behaviour {
public:
    static MainMenuUI* Instance;

    /// Sets the menu up each time it opens; among other things it unloads the level scene.
    void SetMenu();
    void ToggleSceneLights(bool enabled) { sceneLightsOn = enabled; }
    void OpenGarageLoadingScreen() {}
    bool CheckShouldShowRateMeDialog() { return false; }

    bool sceneLightsOn = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};
