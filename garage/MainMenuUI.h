#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The main menu screen: rebuilt each time it opens, it starts the selected
/// level by way of the garage.
class MainMenuUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MainMenuUI>& f);

    static MainMenuUI* Instance;

    /// The selected campaign level (global order number).
    int selectedGlobalOrderNumber = 0;

    /// Sets the menu up each time it opens; among other things it unloads the level scene.
    void SetMenu();
    /// The start button: opens the garage for the selected level.
    void OnStartButtonClicked();
    void ToggleSceneLights(bool enabled) { sceneLightsOn = enabled; }
    void OpenGarageLoadingScreen() {}
    bool CheckShouldShowRateMeDialog() { return false; }

    bool sceneLightsOn = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
