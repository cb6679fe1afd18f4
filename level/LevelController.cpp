#include "level/LevelController.h"

#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"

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

// Until the level runtime is in, the car-facing calls are inert.
float LevelController::MaxSpeed() const { return 250.0f; }
bool LevelController::IsStartBurnoutEnabled() const { return false; }
bool LevelController::ShouldUseCountdown() const { return false; }
bool LevelController::IsRacingLevel() const { return false; }
engine::GameObject* LevelController::LevelTransform() { return &gameObject(); }
void LevelController::SetCar(CarController* car) {
    if (car && car->IsPlayer) {
        PlayerCar = car;
        OnPlayerCarSet();
    }
}
void LevelController::SetPlayerDead(FailReason reason) { failReason = reason; }
void LevelController::SetNonPlayerCarDead(CarController*) {}
void LevelController::SetGoalReached(CarController*, bool) {}
void LevelController::SetCheckointReachedForAnalytics(engine::Vector3) {}
void LevelController::OnFlipDone(bool, int) {}
