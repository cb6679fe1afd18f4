#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/DailyTaskType.h"
#include "engine/math/Color.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"
#include "ui/DailyTaskDifficulty.h"
#include "ui/DailyTaskSO.h"

class PictureListSO;

namespace engine {
class Sprite;
}

/// The daily tasks' settings: the three lists of kinds a roll draws from, the
/// base coin prize, the time between rolls and the texts' highlight colours.
class DailySettingsSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<DailySettingsSO>& f);

    /// The icon pictures and, by DailyGeneralizedTaskType, the picture of each family.
    engine::AssetRef<PictureListSO> pictures;
    std::vector<std::string> seasonTaskSprites;
    std::vector<engine::AssetRef<DailyTaskSO>> PossibleTypesEasy;
    std::vector<engine::AssetRef<DailyTaskSO>> PossibleTypesMedium;
    std::vector<engine::AssetRef<DailyTaskSO>> PossibleTypesHard;
    int BaseCoinPrize = 100;
    /// Hours between two rolls (read as whole minutes, 1 minute to 30 days).
    float TimeBetweenNewTaskRandomization = 24;
    engine::Color seasonTaskHighlightColor_Level{1, 0.78f, 0.24f, 1};
    engine::Color seasonTaskHighlightColor_Amount{0.5f, 0.85f, 1, 1};

    /// Hands every listed task its owner.
    void OnLoaded() override;
    std::chrono::minutes RandomizationInterval() const;
    /// The list of the difficulty: Medium, Hard, else Easy.
    const std::vector<engine::AssetRef<DailyTaskSO>>& ListFor(DailyTaskDifficulty difficulty) const;
    /// The one asset of the kind in the difficulty's list; null (logged) when there is none.
    const DailyTaskSO* Find(DailyTaskType type, DailyTaskDifficulty difficulty) const;

    std::string GetDescriptionForATask(DailyTaskType type, DailyTaskDifficulty difficulty, int amount,
                                       const std::string& specificId, int overrideAmount, bool isCompleted,
                                       bool getAmount) const;
    std::string GetTaskTitle(DailyTaskType type, DailyTaskDifficulty difficulty, int amount) const;
    std::string GetAmountForTask(DailyTaskType type, DailyTaskDifficulty difficulty, int amount, int overrideAmount,
                                 bool overrideComplete) const;
    std::shared_ptr<engine::Sprite> GetTaskSprite(DailyTaskType type, DailyTaskDifficulty difficulty) const;
    engine::Color GetDailyTaskHighlightColorForLevelText() const { return seasonTaskHighlightColor_Level; }
    engine::Color GetDailyTaskHighlightColorForAmountText() const { return seasonTaskHighlightColor_Amount; }
};
