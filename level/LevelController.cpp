#include "level/LevelController.h"

LevelController* LevelController::Instance = nullptr;

void LevelController::Awake() {
    if (!Instance) Instance = this;
}

void LevelController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelController::ResetData() {
    // StarResult stays: the results screens read it after the level is left.
    IsGoalReached = false;
    GameTime = 0;
    CoinsCollected = 0;
    BackflipsDone = 0;
    FrontflipsDone = 0;
    gameState = GameState::Null;
}

void LevelController::StartLevel(bool) {
    if (gameState == GameState::Null) gameState = GameState::NotStarted;
}
