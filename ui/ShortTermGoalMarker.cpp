#include "ui/ShortTermGoalMarker.h"

#include "core/LevelDataManager.h"
#include "engine/scene/GameObject.h"

void ShortTermGoalMarker::SetLevelPosition(int globalOrderNumber) { level_ = globalOrderNumber; }

void ShortTermGoalMarker::OnEnable() {
    if (level_ < 0) return;
    const LevelDataManager* levels = LevelDataManager::Instance;
    const bool shown = !(levels && levels->IsLevelOpen(level_));
    if (gameObject().ActiveSelf() != shown) gameObject().SetActive(shown);
}
