#include "level/SkyboxManager.h"

SkyboxManager* SkyboxManager::Instance = nullptr;

void SkyboxManager::Awake() { Instance = this; }

void SkyboxManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
