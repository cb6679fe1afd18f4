#pragma once

#include <memory>
#include <string>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"

/// Loads the base scene once at start (behind the loading screen and the
/// login gate), decides whether a new player starts in the first level or in
/// the menu, then loads and unloads the level scenes and publishes progress.
class SceneController : public engine::Behaviour {
public:
    static SceneController* Instance;

    bool IsReady = false;
    float LoadinStatus01 = 0;
    std::string currentlyLoadedSceneName;
    bool isInitialFirstLevelForNewPlayer = false;

    void LoadScene(const std::string& sceneName);
    void LoadEndlessLevel() { LoadScene("EndlessLevel"); }
    void UnloadCurrentLevel();
    void ToggleLoadingScreen(bool isOn);
    void ListenGameStart();
    void OnPlayerCarLoaded();
    void OnEventLoaded() { ToggleLoadingScreen(false); }

    bool IsLevelLoaded() const { return !currentlyLoadedSceneName.empty(); }
    bool IsLoadingScreenActive() const;
    bool IsEventStart() const;

    /// Whether this run started as a new player's first level (for reports).
    bool StartedAsFirstStart() const { return startedAsFirstStart_; }
    /// Level loads that failed this run, and the last one's scene and reason ("" before any).
    int LoadFailures() const { return loadFailures_; }
    const std::string& FailedSceneName() const { return failedScene_; }
    const std::string& LoadError() const { return loadError_; }
    /// The level scene is loaded and in the world (not only asked for).
    bool IsLevelRunning() const;

    /// The start-up routine has finished: the base scene is in and the first screen chosen.
    bool StartupDone() const { return startupDone_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartupRoutine();
    engine::Routine LoadRoutine(std::string sceneName);
    /// A level scene that cannot be loaded: said in a dialog over the main menu.
    void OnLevelLoadFailed(const std::string& sceneName, const std::string& reason);

    std::shared_ptr<engine::AsyncOperation> levelLoad_;
    bool listening_ = false;
    bool startedAsFirstStart_ = false;
    bool startupDone_ = false;
    int loadFailures_ = 0;
    std::string failedScene_;
    std::string loadError_;
};
