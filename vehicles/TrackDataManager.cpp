#include "vehicles/TrackDataManager.h"

#include "core/ILevelRun.h"

TrackDataManager* TrackDataManager::Instance = nullptr;

void TrackDataManager::Awake() { Instance = this; }

void TrackDataManager::Start() {
    if (ILevelRun* level = ILevelRun::Instance) {
        Listen(level->DataResetEvent(), [this] { Clear(); });
        Listen(level->GameResetedEvent(), [this] { Clear(); });
    }
}

void TrackDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// No ghost files are read yet: every level starts without a ghost.
void TrackDataManager::LoadGhostData(bool) { GhostDriveFound = false; }
void TrackDataManager::SpawnGhostCar() {}
void TrackDataManager::Clear() {}
