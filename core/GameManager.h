#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/IStorePanel.h"
#include "core/UiState.h"
#include "engine/runtime/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class ImmediateGui;
}

/// The one persistent controller of the game flow: the mode and level being
/// chosen or played, whether the menu or the garage is open, the time scale,
/// and the turning of the player's choices into level loads.
class GameManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameManager>& f);

    static GameManager* Instance;

    GameManager();
    ~GameManager() override;

    engine::Event<> OnTimeScaleChanged;
    engine::Event<> OnMainMenuOpened;
    engine::Event<> OnCheckForUncountedExperience;
    engine::Event<> OnCheckForUncountedCoins;
    engine::Event<> OnCheckForUncountedGems;
    /// Invoked by the store when it closes; subscribers add and remove themselves.
    engine::Event<> OnStoreClosed;
    engine::Event<float, float> OnCarUpgradeCameraShake_Intensity_Then_Duration;

    /// Draws the frame-rate line at the top of the screen; developer tools flip it.
    bool SHOW_FPS_ON_SCREEN = false;
    bool COUNT_TRIANGLES_FROM_LEVELS = false;
    bool IsEvent = false;
    bool IsCup = false;
    bool IsEndless = false;
    int SelectedScene = 0;
    int SelectedOrderNumber = 0;
    int SelectedGlobalOrderNumber = 0;
    int SelectedCupIndex = 0;
    int CurrentCupLevelIndex = 0;
    bool IsGarageOpen = false;
    bool IsMainMenuOpen = true;
    engine::AssetRef<CupDataHandlerSO> cupDataHandler;
    bool CoinRewardRitualTriggeredOnlyManually = false;
    bool ExperienceRewardRitualTriggeredOnlyManually = false;
    engine::Ref<engine::GameObject> Garage;
    engine::Ref<engine::GameObject> Store;
    std::vector<engine::Ref<engine::GameObject>> gameLights;
    bool shouldShowStartShow = false;
    bool shouldUpdateFPS = false;
    float deltaTime = 0;
    float currentFPS = 0;
    int cumulativeFpsCount = 0;
    float averageFps = 0;
    bool isLoading = false;
    bool isPreloadRoutineStarted = false;
    double lastEnterBgTime = 0;

    bool IsGameOn() const { return !IsGarageOpen && !IsMainMenuOpen; }
    UiState uiState() const { return GetCurrentUiState(); }
    UiState GetCurrentUiState() const;
    IStorePanel* Shop();
    const std::vector<engine::Ref<engine::GameObject>>& GetGameLights() const { return gameLights; }

    void OpenMenu();
    void SetNoLongerFirstStart();
    void DirectorCameraShakeEvent(float intensity, float duration);
    void ToggleGarageAfterOneFrame(bool enabled);
    void ToggleGarage(bool enabled);
    void CloseMenuAndGarage();
    void ForceClearGarbage() {}
    void ToggleStore(bool enabled);
    void TriggerOnMainMenuOpenedEvent();
    void SetMainMenuOpen(bool flag);
    void OnCupRaceButtonClicked(int cupIndex, int firstLevelGlobalOrderNumber);
    void OnNextCupRaceStartPressed();
    void LoadLevel();
    void LoadLevel(int globalLevelNumber);
    void OnCupRestartPressed();
    void SetCupEnded() { IsCup = false; }
    void OnEndlessMainMenuStartButtonPressed();
    void ForceToEndlessMode() { IsEndless = true; }
    void OnLevelButtonClicked(int globalOrderNumber);
    void StartEventRace(int globalOrderNumber, bool openGarage);
    void SetEventRaceFinished() { IsEvent = false; }
    void SetNextLevel();
    void RestartLevel() { LoadLevel(SelectedGlobalOrderNumber); }
    void SetTimeScale(float timeScale01);
    void OpenLoadingScreen();
    /// Whole days from the test-drive feature's day 0 (2022-11-14 12:00, local clock) to now.
    int GetFeatureCarDayIndex() const;
    static int FeatureCarDayIndexAt(std::int64_t localSecondsSinceEpoch);
    bool ThisLevelCanSkip() const;
    void StartTriangleDataCounting() {}
    void StopTriangleDataCounting() {}
    void CheckForUncountedExperience();
    void CheckForUncountedCoins();
    void CheckForUncountedGems();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine ToggleGarageAfterOneFrameRoutine(bool enabled);
    engine::Routine PreloadCarTemplatesAsync();
    void StartPreload();
    void DrawFrameRate();

    engine::Ref<engine::Component> m_Shop;
    // Made the first time the frame rate shows.
    std::unique_ptr<engine::ImmediateGui> fpsOverlay_;
};
