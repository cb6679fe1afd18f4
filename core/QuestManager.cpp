#include "core/QuestManager.h"

QuestManager* QuestManager::Instance = nullptr;

void QuestManager::Awake() { Instance = this; }

void QuestManager::OnDestroy() {
    // An older copy going away must not unregister the newer one.
    if (Instance == this) Instance = nullptr;
}
