#pragma once

#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"
#include "ui/ShortTermGoalData.h"

namespace engine {
template <class T>
class Fields;
}

/// The short-term goals of the level map. Nothing in the game asks it for one.
class ShortTermGoalHandler : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<ShortTermGoalHandler>& f);

    std::vector<engine::AssetRef<ShortTermGoalData>> shortTermGoalDataList;

    /// In ascending order of goal column, the first goal past both the last one shown and the given column; null
    /// when none is.
    const ShortTermGoalData* GetNextShortTermGoalDataAfterLevel(int mainLineLevelNumber) const;
};
