#include "level/LevelController.h"

LevelController* LevelController::Instance = nullptr;

void LevelController::Awake() {
    if (!Instance) Instance = this;
}

void LevelController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelController::ResetData() { gameState = GameState::Null; }

void LevelController::StartLevel(bool) {
    if (gameState == GameState::Null) gameState = GameState::NotStarted;
}
