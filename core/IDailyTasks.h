#pragma once

#include "core/DailyTaskType.h"

/// The daily tasks as the gameplay code reports to them. The daily-task
/// window's component fills the slot while it lives; without it every report
/// is skipped.
class IDailyTasks {
public:
    /// The daily-task component, or none.
    static inline IDailyTasks* Instance = nullptr;

    /// A progress report to the live task set; `specificLevelId` -1 names nothing.
    static void Report(DailyTaskType type, int amount, int specificLevelId = -1) {
        if (Instance) Instance->CompleteDailyTask(type, amount, specificLevelId);
    }
    /// Stores the set (the reporters that save call it after their reports).
    static void Save() {
        if (Instance) Instance->SaveProgress();
    }

    virtual void CompleteDailyTask(DailyTaskType type, int amount, int specificLevelId) = 0;
    virtual void SaveProgress() = 0;

protected:
    ~IDailyTasks() = default;
};
