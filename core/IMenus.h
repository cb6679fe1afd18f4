#pragma once

namespace engine {
class GameObject;
}

/// The menus as the game flow and the level open and close them: the main menu
/// and, beside it, the garage screen. The main menu fills the slot while it is
/// the registered one.
class IMenus {
public:
    /// The main menu, or none.
    static inline IMenus* Instance = nullptr;

    virtual void SetMainMenuActive(bool active) = 0;
    /// Sets the menu up each time it opens; among other things it unloads the level scene.
    virtual void SetMenu() = 0;
    virtual bool CheckShouldShowRateMeDialog() = 0;
    virtual void OpenGarageLoadingScreen() = 0;
    virtual void ToggleSceneLights(bool enabled) = 0;
    /// The garage screen's parent object (its own without a parent); none without a garage screen.
    virtual engine::GameObject* GarageScreen() = 0;
    /// The garage screen exists and is loading a car.
    virtual bool IsGarageLoadingCar() const = 0;

protected:
    ~IMenus() = default;
};
