#pragma once

#include "core/IMenus.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class LevelSelectionHandler;
class LoadingScreenTipsHandler;
class MainMenuSidebar;
class SceneLightsToggler;
class SecretKeyAmountChecker;

/// The main menu: rebuilt each time it opens (feature-unlock spotlights,
/// the selected level and cup on their maps, the section, the level scene
/// unloaded, the cup and endless entries), it starts a level, a cup or the
/// endless mode by way of the garage and applies the rate-me rule. The game
/// flow and the level reach it, and the garage screen beside it, as the menus.
class MainMenuUI : public engine::Behaviour, public IMenus {
public:
    static void Describe(engine::Fields<MainMenuUI>& f);

    static MainMenuUI* Instance;

    /// Seconds of game time before the rate-me rule may act.
    static constexpr double kRateMeAfterSeconds = 40;

    /// The selected campaign level (global order number).
    int selectedGlobalOrderNumber = 0;
    int selectedCupOrderNumber = 0;
    int globalOrderOfUnlockCupsLevelColumn = 0;
    bool globalOrderOfUnlockCupsLevelColumnHasBeenSet = false;
    int globalOrderOfUnlockEndlessModeColumn = 0;
    bool globalOrderOfUnlockEndlessModeColumnHasBeenSet = false;
    engine::Ref<LevelSelectionHandler> levelSelectionHandler;
    engine::Ref<LevelSelectionHandler> cupRaceSelectionHandler;
    engine::Ref<LoadingScreenTipsHandler> loadingScreenTipsHandler;
    /// Where the garage loading screen shows the tip.
    engine::Ref<engine::Text> loadingScreenTipText;
    engine::Ref<engine::GameObject> LoadingGarageScreen;
    engine::Ref<engine::GameObject> dailyTasksWindow;
    /// The all-keys prize check, run on every rebuild.
    engine::Ref<SecretKeyAmountChecker> secretKeyAmountChecker;
    engine::Ref<MainMenuSidebar> mainMenuSidebar;
    engine::Ref<SceneLightsToggler> sceneLightsToggler;
    engine::Ref<engine::GameObject> cupsEnabledParent;
    engine::Ref<engine::GameObject> cupsDisabledParent;
    engine::Ref<engine::GameObject> endlessEnabledParent;
    engine::Ref<engine::GameObject> endlessDisabledParent;
    engine::Ref<engine::RectTransform> m_rtBtnCupTab;
    engine::Ref<engine::RectTransform> m_rtBtnEventTab;
    engine::Ref<engine::RectTransform> m_rtBtnEndlessTab;
    engine::Ref<engine::RectTransform> m_rtTopMenuGem;
    engine::Ref<engine::RectTransform> m_rtTopMenuCoin;
    /// The button that opens the debug panel; shown only when the debug option is on.
    engine::Ref<engine::GameObject> debugButton;

    /// The scene lights as last switched (the toggler's, or this menu's own note without one).
    bool sceneLightsOn = false;

    MainMenuSidebar* GetMainMenuSidebar() const;
    engine::RectTransform* TopMenuGemTransform() const;
    engine::RectTransform* TopMenuGoinTransform() const;

    // IMenus
    void SetMainMenuActive(bool active) override;
    void SetMenu() override;
    bool CheckShouldShowRateMeDialog() override;
    void OpenGarageLoadingScreen() override;
    void ToggleSceneLights(bool enabled) override;
    void ShowLevelLoadFailed(const std::string& sceneName, const std::string& reason) override;
    engine::GameObject* GarageScreen() override;
    bool IsGarageLoadingCar() const override;
    void OnLevelButtonClicked(int globalOrderNumber, bool goToGarageImmidiately) override;
    void OnCupRaceButtonClicked(CupDataHandlerSO* cupDataHandler, int cupIndex) override;
    void SetGlobalOrderOfUnlockCupsLevelColumn(int globalOrderNumber) override;
    void SetGlobalOrderOfUnlockEndlessModeColumn(int globalOrderNumber) override;
    void SetMainLevelScrollPositionToSelectedLevel() override;
    void SetMainLevelsScrollPositionToLevelOverTime(int globalOrderNumber, float seconds) override;
    void ShowLevelPathAnimationAtMainLevel(int globalOrderNumber, bool isGoalLevel) override;
    engine::RectTransform* BtnCupTabRectTransform() override;
    engine::RectTransform* BtnEventTabRectTransform() override;
    engine::RectTransform* BtnEndlessTabRectTransform() override;
    void PressSideBarButton(MainMenuSection section) override;

    /// Bound to the menu's buttons.
    void OnStartButtonClicked();
    void OnEndlessStartButtonClicked();
    void OnOpenDailyTasksButtonPressed();
    void OnDailyTaskButtonPressed();
    void OnSettingsButtonPressed();
    void OnDebugButtonPressed();
    void ToggleLights(bool enabled) { ToggleSceneLights(enabled); }
    /// Shows nothing: the game has no rating page to send the player to.
    void ShowRateMeDialog();
    bool CheckShouldShowLoginReminderDialog();
    void ShowLoginReminderDialog();
    void OpenAccountSettings() {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowUnlockTutorial();
    void ApplyCupsEntry();
    void ApplyEndlessEntry();
    static void Click();
};
