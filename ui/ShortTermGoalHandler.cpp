#include "ui/ShortTermGoalHandler.h"

#include <algorithm>

#include "core/LocalDataManager.h"
#include "engine/scene/Fields.h"

void ShortTermGoalHandler::Describe(engine::Fields<ShortTermGoalHandler>& f) {
    f("shortTermGoalDataList", &ShortTermGoalHandler::shortTermGoalDataList);
}

const ShortTermGoalData* ShortTermGoalHandler::GetNextShortTermGoalDataAfterLevel(int mainLineLevelNumber) const {
    std::vector<const ShortTermGoalData*> goals;
    for (const auto& goal : shortTermGoalDataList) {
        if (goal) goals.push_back(goal.Get());
    }
    std::stable_sort(goals.begin(), goals.end(), [](const ShortTermGoalData* a, const ShortTermGoalData* b) {
        return a->GoalSetAtThisLevel < b->GoalSetAtThisLevel;
    });
    const int lastShown = LocalDataManager::Instance ? LocalDataManager::Instance->ShortTermGoalLevelLastShown() : 0;
    for (const ShortTermGoalData* goal : goals) {
        if (goal->GoalSetAtThisLevel > lastShown && goal->GoalSetAtThisLevel > mainLineLevelNumber) return goal;
    }
    return nullptr;
}
