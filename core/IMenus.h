#pragma once

#include <string>

#include "core/MainMenuSection.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CupDataHandlerSO;

/// The menus as the game flow, the level, the level map and the dialogs
/// reach them: the main menu and, beside it, the garage screen. The main
/// menu fills the slot while it is the registered one.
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
    /// Tells the player, over the menu, that a level could not be loaded and why.
    virtual void ShowLevelLoadFailed(const std::string& sceneName, const std::string& reason) = 0;
    /// The garage screen's parent object (its own without a parent); none without a garage screen.
    virtual engine::GameObject* GarageScreen() = 0;
    /// The garage screen exists and is loading a car.
    virtual bool IsGarageLoadingCar() const = 0;

    // The level map's calls: its buttons, and what its build finds.
    /// A level button: the first tap selects, a tap on the selected level (or an immediate one) opens the garage.
    virtual void OnLevelButtonClicked(int globalOrderNumber, bool goToGarageImmidiately) = 0;
    virtual void OnCupRaceButtonClicked(CupDataHandlerSO* cupDataHandler, int cupIndex) = 0;
    /// The level whose opening unlocks the cups (the main level at position 10).
    virtual void SetGlobalOrderOfUnlockCupsLevelColumn(int globalOrderNumber) = 0;
    /// The level whose opening unlocks the endless mode (the main level at position 25).
    virtual void SetGlobalOrderOfUnlockEndlessModeColumn(int globalOrderNumber) = 0;
    /// Snaps the main level map back to the selected level.
    virtual void SetMainLevelScrollPositionToSelectedLevel() = 0;
    virtual void SetMainLevelsScrollPositionToLevelOverTime(int globalOrderNumber, float seconds) = 0;
    virtual void ShowLevelPathAnimationAtMainLevel(int globalOrderNumber, bool isGoalLevel) = 0;

    // The unlock spotlights: the side-bar buttons they light and press.
    virtual engine::RectTransform* BtnCupTabRectTransform() = 0;
    virtual engine::RectTransform* BtnEventTabRectTransform() = 0;
    virtual engine::RectTransform* BtnEndlessTabRectTransform() = 0;
    /// Presses the side bar's button of a section, as the player would.
    virtual void PressSideBarButton(MainMenuSection section) = 0;

protected:
    ~IMenus() = default;
};
