#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// One short-term goal of the level map: shown once a main-row column is
/// finished, pointing at a later column. Nothing in the game sets one.
class ShortTermGoalData : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<ShortTermGoalData>& f) {
        f("ShownAfterThisLevelIsFinished", &ShortTermGoalData::ShownAfterThisLevelIsFinished);
        f("GoalSetAtThisLevel", &ShortTermGoalData::GoalSetAtThisLevel);
    }

    int ShownAfterThisLevelIsFinished = 0;
    int GoalSetAtThisLevel = 0;

    void SetupOnCreation(int showLevel, int goalLevel) {
        ShownAfterThisLevelIsFinished = showLevel;
        GoalSetAtThisLevel = goalLevel;
    }
};
