#pragma once

#include "core/DailyTaskType.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The rewarded adverts of the daily-task window: one re-rolls a task, another the whole set.
class DailyTaskAdsHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DailyTaskAdsHandler>& f);

    static inline DailyTaskAdsHandler* Instance = nullptr;

    DailyTaskType dailyTaskTypeBeingRerolled = DailyTaskType::CompleteLevel;
    /// The row whose task the advert re-rolls.
    int dailyTaskRowBeingRerolled = -1;

    void OnDailyTaskSingleRerollAdAgreedUpon(int row);
    void DailyTaskSingleRerollAdSuccessfullyWatched();
    void Btn_RerollAll();
    void OnAllDailyTasksRerollAdAgreedUpon();
    void AllDailyTasksRerollAdSuccessfullyWatched();

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
