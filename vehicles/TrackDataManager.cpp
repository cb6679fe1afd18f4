#include "vehicles/TrackDataManager.h"

#include "level/LevelController.h"

TrackDataManager* TrackDataManager::Instance = nullptr;

void TrackDataManager::Awake() { Instance = this; }

void TrackDataManager::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnDataReset, [this] { Clear(); });
        Listen(level->OnGameReseted, [this] { Clear(); });
    }
}

void TrackDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// No ghost files are read yet: every level starts without a ghost.
void TrackDataManager::LoadGhostData(bool) { GhostDriveFound = false; }
void TrackDataManager::SpawnGhostCar() {}
void TrackDataManager::Clear() {}
