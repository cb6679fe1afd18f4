#include "garage/MainMenuUI.h"

#include "core/SceneController.h"

MainMenuUI* MainMenuUI::Instance = nullptr;

void MainMenuUI::Awake() {
    if (!Instance) Instance = this;
}

void MainMenuUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MainMenuUI::SetMenu() {
    ToggleSceneLights(false);
    if (SceneController::Instance) SceneController::Instance->UnloadCurrentLevel();
}
