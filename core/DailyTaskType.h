/*
 * Names each kind of daily task by a fixed number, and gives the number of kinds for code that
 * sizes or loops over them.
 */
#pragma once

/// The kinds of daily task, in their stored order (saved sets keep these values).
enum class DailyTaskType : int {
    CompleteLevel = 0,
    CompleteBonusLevel = 1,
    CompleteLevelThreeStars = 2,
    CompleteSpecificLevel = 3,
    CompleteSpecificLevelThreeStars = 4,
    CompleteCups = 5,
    CompleteEvents = 6,
    EndlessPointsOneGame = 7,
    EndlessPointsTotal = 8,
    CoinsCollectedTotal = 9,
    CoinsCollectedOneGame = 10,
    FrontFlips = 11,
    BackFlips = 12,
    DistanceDriven = 13,
    CollectSecretKeyFromSpecificLevel = 14,
    CollectSecretKeys = 15,
    PlayWithSpecificCar = 16,
    DieSpecificWay = 17,
    SpeedRunSpecificLevel = 18,
    AirTimeTotal = 19,
    PlayGameMode = 20,
    CollectTotalStars = 21,
    PlayLevelWithoutDying = 22,
    CollectAllCoinsInALevel = 23,
    BeatYourTime = 24,
    DoubleFlips = 25,
    FinishLevelWithoutDying = 26,
};

// One more than the last value, 26, because the values run from 0 without a gap. A kind added at
// the end takes 27 and raises this to 28.
inline constexpr int kDailyTaskTypeCount = 27;
