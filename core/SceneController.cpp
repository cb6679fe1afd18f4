/*
 * Decides which scenes are in the world and when the loading screen covers them. The start-up
 * routine loads the base scene, holds it until login has succeeded, then either loads level "0"
 * for a new player or opens the menu. Later level changes go through LoadScene, which drops the
 * old level, raises the loading screen and leaves the waiting to LoadRoutine. The screen comes
 * down again when the player car is reported or the load fails. The current level is tracked by
 * currentlyLoadedSceneName, set on request, and levelLoad_, the operation behind it.
 */
#include "core/SceneController.h"

#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/IMenus.h"
#include "core/IOnlineServices.h"
#include "core/LevelDataManager.h"
#include "core/LoadingScreenUI.h"
#include "core/LocalDataManager.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/World.h"

SceneController* SceneController::Instance = nullptr;

void SceneController::Awake() {
    engine::Log::Debug("===> [SceneController] Awake");
    Instance = this;
    // Its start-up routine goes on after the base scene has replaced the start-up scene.
    engine::World::Current().DontDestroyOnLoad(gameObject());
}

void SceneController::OnDestroy() {
    // A second controller may have taken over Instance in its own Awake, so the pointer is cleared
    // only while it still refers to this one.
    if (Instance == this) Instance = nullptr;
}

void SceneController::Start() {
    engine::Log::Debug("===> [SceneController] Start");
    StartRoutine(StartupRoutine());
}

engine::Routine SceneController::StartupRoutine() {
    co_await engine::WaitForNextFrame{};
    auto& scenes = engine::World::Current().Scenes();
    auto load = scenes.LoadSceneAsync(1, engine::LoadSceneMode::Single);
    load->SetAllowSceneActivation(false);
    while (!load->IsDone()) {
        // Progress is scaled so that the 0.9 at which activation is held shows as a full bar: 0.45
        // gives 0.5.
        LoadinStatus01 = load->Progress() / 0.9f;
        const bool loggedIn = IOnlineServices::Instance && IOnlineServices::Instance->LoginSucceeded();
        // The switch needs both the loaded scene and a successful login. With no online service
        // registered loggedIn stays false and the scene stays held. Testing AllowSceneActivation
        // makes the log line and the switch happen once.
        if (load->Progress() >= 0.9f && !load->AllowSceneActivation() && loggedIn) {
            engine::Log::Info("===>BaseScene 准备跳转....");
            load->SetAllowSceneActivation(true);
        }
        co_await engine::WaitForNextFrame{};
    }
    if (load->Failed()) {
        engine::Log::Error("The base scene could not be loaded: " + load->Error());
        co_return;
    }
    // Subscribed before any level is requested, so the car of a first level started below already
    // finds its listener.
    ListenGameStart();
    // The base scene's first frame (the profile load among it) runs before the steps below.
    co_await engine::WaitForNextFrame{};

    if (IOnlineServices::Instance) IOnlineServices::Instance->CheckUpload();
    const bool firstStart = LocalDataManager::Instance && LocalDataManager::Instance->IsFirstStart();
    const bool firstLevelUnplayed = LevelDataManager::Instance && LevelDataManager::Instance->GetStarsFromLevel(0) == 0;
    // A missing data manager counts as "not new", which leads to the menu.
    isInitialFirstLevelForNewPlayer = firstStart && firstLevelUnplayed;
    // Kept separately because LoadRoutine clears the other flag as soon as a level load ends.
    startedAsFirstStart_ = isInitialFirstLevelForNewPlayer;
    if (isInitialFirstLevelForNewPlayer) {
        LoadScene("0");
        if (IMenus* menus = IMenus::Instance) {
            menus->SetMainMenuActive(false);
            menus->ToggleSceneLights(true);
        }
        if (GameManager::Instance) {
            engine::Log::Info(std::string("===> GameManager.Instance.IsMainMenuOpen:") +
                              (GameManager::Instance->IsMainMenuOpen ? "True" : "False"));
            GameManager::Instance->SetMainMenuOpen(false);
        }
        if (ILevelRun::Instance) ILevelRun::Instance->HideMenuEnvironment();
    } else {
        engine::Log::Info("============>First Open Menu");
        if (GameManager::Instance) GameManager::Instance->OpenMenu();
        ToggleLoadingScreen(false);
    }
    // A failed base scene returns earlier and leaves this false. After a new player's start the
    // first level may still be loading at this point.
    startupDone_ = true;
}

void SceneController::LoadScene(const std::string& sceneName) {
    IsReady = false;
    // Must come before the new name is stored, because unloading finds the old level through
    // currentlyLoadedSceneName and levelLoad_.
    UnloadCurrentLevel();
    ToggleLoadingScreen(true);
    currentlyLoadedSceneName = sceneName;
    if (ILevelRun::Instance) ILevelRun::Instance->ResetData();
    if (GameManager::Instance) GameManager::Instance->StartTriangleDataCounting();
    StartRoutine(LoadRoutine(sceneName));
}

// The name is taken by value because the routine goes on after LoadScene has returned, when the
// caller's string may be gone.
engine::Routine SceneController::LoadRoutine(std::string sceneName) {
    auto load = engine::World::Current().Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    load->SetAllowSceneActivation(false);
    levelLoad_ = load;
    for (;;) {
        if (load->IsDone()) {
            isInitialFirstLevelForNewPlayer = false;
            IsReady = true;
            // IsDone is also true for a failed load. A newer LoadScene may have replaced
            // levelLoad_ meanwhile, and the failure of a superseded load must not close the newer
            // level.
            if (load->Failed() && levelLoad_ == load) OnLevelLoadFailed(sceneName, load->Error());
            co_return;
        }
        if (load->Progress() >= 0.9f) load->SetAllowSceneActivation(true);
        if (!isInitialFirstLevelForNewPlayer) LoadinStatus01 = load->Progress();
        co_await engine::WaitForNextFrame{};
    }
}

void SceneController::OnLevelLoadFailed(const std::string& sceneName, const std::string& reason) {
    // Without its scene the level has no car, so nothing would ever close the loading screen.
    engine::Log::Error("Level \"" + sceneName + "\" cannot be loaded: " + reason);
    ++loadFailures_;
    failedScene_ = sceneName;
    loadError_ = reason;
    // Forgetting the operation and the name makes IsLevelLoaded false, so the next LoadScene has
    // nothing to unload. sceneName must not refer to currentlyLoadedSceneName, since the dialog
    // below still uses it; LoadRoutine passes its own copy.
    levelLoad_.reset();
    currentlyLoadedSceneName.clear();
    if (GameManager::Instance) GameManager::Instance->OpenMenu();
    ToggleLoadingScreen(false);
    if (IMenus::Instance) IMenus::Instance->ShowLevelLoadFailed(sceneName, reason);
}

// Stricter than IsLevelLoaded, which is true from the request on. GetScene is asked only once the
// operation is done and has not failed.
bool SceneController::IsLevelRunning() const {
    return IsReady && IsLevelLoaded() && levelLoad_ && levelLoad_->IsDone() && !levelLoad_->Failed() &&
           levelLoad_->GetScene().IsLoaded();
}

void SceneController::UnloadCurrentLevel() {
    if (currentlyLoadedSceneName.empty()) return;
    auto& scenes = engine::World::Current().Scenes();
    // A finished operation gives the exact scene it loaded; the lookup by name serves the other
    // cases.
    engine::Scene scene =
        levelLoad_ && levelLoad_->IsDone() ? levelLoad_->GetScene() : scenes.GetSceneByName(currentlyLoadedSceneName);
    if (scene.IsLoaded()) {
        scenes.UnloadSceneAsync(scene);
    } else {
        engine::Log::Warning("Level scene \"" + currentlyLoadedSceneName + "\" was not loaded yet and stays");
    }
    levelLoad_.reset();
    currentlyLoadedSceneName.clear();
}

void SceneController::ToggleLoadingScreen(bool isOn) {
    if (!LoadingScreenUI::Instance) return;
    engine::GameObject& screen = LoadingScreenUI::Instance->gameObject();
    if (screen.ActiveSelf() != isOn) screen.SetActive(isOn);
}

bool SceneController::IsLoadingScreenActive() const {
    return LoadingScreenUI::Instance && LoadingScreenUI::Instance->gameObject().ActiveSelf();
}

bool SceneController::IsEventStart() const {
    if (!GameManager::Instance || !GameManager::Instance->IsEvent) return false;
    // Without a level run the state reads as Null, which counts as not started.
    const GameState state = ILevelRun::Instance ? ILevelRun::Instance->GetGameState() : GameState::Null;
    return state == GameState::Null || state == GameState::NotStarted;
}

void SceneController::ListenGameStart() {
    // A second subscription would start the level twice for one car. While no level run exists the
    // flag stays false, so a later call can still subscribe.
    if (listening_ || !ILevelRun::Instance) return;
    listening_ = true;
    Listen(ILevelRun::Instance->PlayerCarSetEvent(), [this] { OnPlayerCarLoaded(); });
}

void SceneController::OnPlayerCarLoaded() {
    // A car set while no loading screen is up and no event is waiting to start belongs to a level
    // already under way, which must not be started again.
    if (!IsLoadingScreenActive() && !IsEventStart()) return;
    ToggleLoadingScreen(false);
    if (ILevelRun::Instance) ILevelRun::Instance->StartLevel(false);
}
