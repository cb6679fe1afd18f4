#pragma once

#include <string>
#include <vector>

#include "core/DailyTaskType.h"
#include "core/FailReason.h"
#include "core/IdentifiableAsset.h"
#include "engine/scene/AssetRef.h"
#include "ui/DailyGeneralizedTaskType.h"
#include "ui/DailyTaskDifficulty.h"

class DailySettingsSO;

/// One kind of daily task in one difficulty list: its amounts, texts and
/// coin modifier. In the texts "!!!" marks the amount, the level, the car, the
/// death cause or the mode, ";;;" the time limit of a level task.
class DailyTaskSO : public IdentifiableAsset {
public:
    static void Describe(engine::Fields<DailyTaskSO>& f);

    /// The settings whose two highlight colours the texts use. The content
    /// leaves it empty (the settings list the tasks, so a reference back would
    /// be a loop): the settings that load a task set `owner` instead.
    engine::AssetRef<DailySettingsSO> dailySettingsSO;
    const DailySettingsSO* owner = nullptr;
    DailyTaskType OwnTaskType = DailyTaskType::CompleteLevel;
    DailyGeneralizedTaskType OwnGeneralTaskType = DailyGeneralizedTaskType::CompleteLevel;
    /// By difficulty index; a difficulty past the list's end takes entry 0.
    std::vector<int> AmountsNeededForCompletion;
    std::string Description;
    std::string TitleText;
    std::string ShortDescription;
    std::string ImportantInformation;
    float CoinPrizeModifier = 1;

    /// The amount for the difficulty (0 without any amount).
    int AmountFor(DailyTaskDifficulty difficulty) const;

    std::string GetTaskDescription(int CurrentAmount, DailyTaskDifficulty difficulty,
                                   const std::string& SpecificLevelId, int overrideAmount, bool isCompleted,
                                   bool getAmount, bool isShort) const;
    /// The description (without the amount) written over `out`.
    void WriteTaskDescription(std::string& out, DailyTaskDifficulty difficulty, const std::string& SpecificLevelId,
                              int overrideAmount, bool isCompleted, bool isShort) const;
    /// "" for a car task, else the title with the amount in place of "!!!".
    std::string GetTitle(int amount) const;
    /// "current/needed" with current capped at needed; a speed run "1/1" when complete, else "0/1".
    std::string GetAmountText(int CurrentAmount, int overrideAmount, bool overrideComplete) const;
    static std::string GetDeathText(FailReason reason);
    static std::string GetDeathTitle(FailReason reason);
    static std::string GetCarClassificationText() { return ""; }
};
