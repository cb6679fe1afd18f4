#pragma once

/// The icon family of a daily-task kind.
enum class DailyGeneralizedTaskType : int {
    CompleteLevel = 0,
    CollectCoins = 1,
    CollectKeys = 2,
    Flips = 3,
    PlayEvents = 4,
    Distance = 5,
    Airtime = 6,
    Die = 7,
    UseCar = 8,
};

inline constexpr int kDailyGeneralizedTaskTypeCount = 9;
