/*
 * Answers questions about daily tasks by finding the task asset for a kind and a difficulty and
 * passing the question on to it. Difficulty picks one of three lists, Find searches that list, and
 * the text and sprite getters build on Find, returning an empty string or null when it fails.
 * OnLoaded must run before a task relies on its owner link.
 */
#include "ui/DailySettingsSO.h"

#include <algorithm>
#include <cmath>

#include "core/MyLog.h"
#include "core/PictureListSO.h"
#include "engine/scene/Fields.h"

void DailySettingsSO::Describe(engine::Fields<DailySettingsSO>& f) {
    f("pictures", &DailySettingsSO::pictures);
    f("seasonTaskSprites", &DailySettingsSO::seasonTaskSprites);
    f("PossibleTypesEasy", &DailySettingsSO::PossibleTypesEasy);
    f("PossibleTypesMedium", &DailySettingsSO::PossibleTypesMedium);
    f("PossibleTypesHard", &DailySettingsSO::PossibleTypesHard);
    f("BaseCoinPrize", &DailySettingsSO::BaseCoinPrize);
    f("TimeBetweenNewTaskRandomization", &DailySettingsSO::TimeBetweenNewTaskRandomization);
    f("seasonTaskHighlightColor_Level", &DailySettingsSO::seasonTaskHighlightColor_Level);
    f("seasonTaskHighlightColor_Amount", &DailySettingsSO::seasonTaskHighlightColor_Amount);
}

void DailySettingsSO::OnLoaded() {
    for (const auto* list : {&PossibleTypesEasy, &PossibleTypesMedium, &PossibleTypesHard}) {
        for (const auto& ref : *list) {
            // Gives each task a way back to these shared settings; empty references are skipped.
            if (DailyTaskSO* task = ref.Get()) task->owner = this;
        }
    }
}

std::chrono::minutes DailySettingsSO::RandomizationInterval() const {
    // NaN would pass through the clamp below and make the integer conversion undefined. Infinity
    // also becomes 24 hours here, not the upper limit.
    const float hours = std::isfinite(TimeBetweenNewTaskRandomization) ? TimeBetweenNewTaskRandomization : 24.0f;
    // 0.5 hours gives 30 minutes, 0 or a negative value gives 1, and 1000 hours is cut from 60000
    // to 43200 minutes. The lower limit keeps the interval from ever being zero.
    const double minutes = std::clamp(static_cast<double>(hours) * 60.0, 1.0, 30.0 * 24 * 60);
    return std::chrono::minutes(static_cast<long>(minutes));
}

const std::vector<engine::AssetRef<DailyTaskSO>>& DailySettingsSO::ListFor(DailyTaskDifficulty difficulty) const {
    if (difficulty == DailyTaskDifficulty::Medium) return PossibleTypesMedium;
    if (difficulty == DailyTaskDifficulty::Hard) return PossibleTypesHard;
    // Any value other than Medium or Hard, even one outside the enum, ends up here.
    return PossibleTypesEasy;
}

const DailyTaskSO* DailySettingsSO::Find(DailyTaskType type, DailyTaskDifficulty difficulty) const {
    for (const auto& ref : ListFor(difficulty)) {
        // The first match wins, so a second asset of the same kind in one list would never be
        // returned.
        if (const DailyTaskSO* task = ref.Get(); task && task->OwnTaskType == type) return task;
    }
    MyLog::Error("No daily task of kind " + std::to_string(static_cast<int>(type)) + " in list " +
                 std::to_string(static_cast<int>(difficulty)));
    return nullptr;
}

std::string DailySettingsSO::GetDescriptionForATask(DailyTaskType type, DailyTaskDifficulty difficulty, int amount,
                                                    const std::string& specificId, int overrideAmount, bool isCompleted,
                                                    bool getAmount) const {
    const DailyTaskSO* task = Find(type, difficulty);
    // The trailing false is fixed here; callers of this method cannot choose that last option.
    return task
               ? task->GetTaskDescription(amount, difficulty, specificId, overrideAmount, isCompleted, getAmount, false)
               : "";
}

std::string DailySettingsSO::GetTaskTitle(DailyTaskType type, DailyTaskDifficulty difficulty, int amount) const {
    const DailyTaskSO* task = Find(type, difficulty);
    return task ? task->GetTitle(amount) : "";
}

std::string DailySettingsSO::GetAmountForTask(DailyTaskType type, DailyTaskDifficulty difficulty, int amount,
                                              int overrideAmount, bool overrideComplete) const {
    const DailyTaskSO* task = Find(type, difficulty);
    return task ? task->GetAmountText(amount, overrideAmount, overrideComplete) : "";
}

std::shared_ptr<engine::Sprite> DailySettingsSO::GetTaskSprite(DailyTaskType type,
                                                               DailyTaskDifficulty difficulty) const {
    const DailyTaskSO* task = Find(type, difficulty);
    PictureListSO* list = pictures.Get();
    if (!task || !list) return nullptr;
    // The task's family number is the index into the sprite names, so their order must follow the
    // enum. A negative number turns into a huge index and fails the bounds check below.
    const auto i = static_cast<std::size_t>(task->OwnGeneralTaskType);
    // A short list or an empty name gives null instead of a picture lookup.
    return i < seasonTaskSprites.size() && !seasonTaskSprites[i].empty() ? list->Get(seasonTaskSprites[i]) : nullptr;
}
