/*
 * Switches between the main menu and a viewer scene loaded through SceneController. Open hides the
 * menu and its surroundings before it loads the scene; Close unloads the scene and then has
 * GameManager open the menu.
 */
#include "core/DebugParticleViewer.h"

#include "core/GameManager.h"
#include "core/ILevelRun.h"
#include "core/IMenus.h"
#include "core/SceneController.h"
#include "engine/runtime/Log.h"

void DebugParticleViewer::Open() {
    SceneController* scenes = SceneController::Instance;
    // Checked before anything is hidden, so a refused call leaves the menu as it was.
    if (!scenes || scenes->IsLevelLoaded()) {
        engine::Log::Warning("The effect viewer opens from the main menu only");
        return;
    }
    if (IMenus::Instance) IMenus::Instance->SetMainMenuActive(false);
    if (ILevelRun::Instance) ILevelRun::Instance->SetMenuEnvironmentActive(false);
    // The game manager still counts the menu open: no game is on, so the level's screen stays away.
    scenes->LoadScene(sceneName);
}

void DebugParticleViewer::Close() {
    if (SceneController::Instance) SceneController::Instance->UnloadCurrentLevel();
    if (GameManager::Instance) GameManager::Instance->OpenMenu();
}

void DebugParticleViewer::Start() {
    if (closesLoadingScreen && SceneController::Instance) SceneController::Instance->ToggleLoadingScreen(false);
}
