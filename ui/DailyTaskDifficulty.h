#pragma once

/// The difficulty slot a daily task was drawn for; the task pays its base coins times (slot + 1).
enum class DailyTaskDifficulty : int {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

inline constexpr int kDailyTaskDifficultyCount = 3;
