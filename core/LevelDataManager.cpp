#include "core/LevelDataManager.h"

LevelDataManager* LevelDataManager::Instance = nullptr;

void LevelDataManager::Awake() {
    if (!Instance) Instance = this;
}

void LevelDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int LevelDataManager::GetStarsFromLevel(int) const { return 0; }
