#pragma once

#include "core/IMenus.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The main menu screen: rebuilt each time it opens, it starts the selected
/// level by way of the garage. The game flow and the level reach it, and the
/// garage screen beside it, as the menus.
class MainMenuUI : public engine::Behaviour, public IMenus {
public:
    static void Describe(engine::Fields<MainMenuUI>& f);

    static MainMenuUI* Instance;

    /// The selected campaign level (global order number).
    int selectedGlobalOrderNumber = 0;

    /// Sets the menu up each time it opens; among other things it unloads the level scene.
    void SetMenu() override;
    /// The start button: opens the garage for the selected level.
    void OnStartButtonClicked();
    void ToggleSceneLights(bool enabled) override { sceneLightsOn = enabled; }
    void OpenGarageLoadingScreen() override {}
    bool CheckShouldShowRateMeDialog() override { return false; }
    void SetMainMenuActive(bool active) override;
    engine::GameObject* GarageScreen() override;
    bool IsGarageLoadingCar() const override;

    bool sceneLightsOn = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
