#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/Difficulty.h"
#include "core/Theme.h"

/// One campaign level as the level table lists it. The JSON members of the
/// table carry the field names.
struct LevelData {
    /// The stable identity that keys all saved progress; 10000 and above
    /// name their scene through the remap table.
    int Index = 0;
    /// Recorded as the selected scene; does not pick the scene file.
    int SceneNumber = 0;
    /// Position within its scene group.
    int OrderNumber = 0;
    /// The level-map column; a main level and the bonus levels after it share one.
    int ColumnNumber = 0;
    /// The short code the player sees.
    std::string LevelCode;
    bool IsBonusLevel = false;
    /// The position in the table.
    int GlobalOrderNumber = 0;
    std::optional<std::string> NameOrNull;
    ::Theme Theme = ::Theme::Arizona;
    ::Difficulty Difficulty = ::Difficulty::Beginner;
    /// Seconds to beat for the time star.
    float TargetTime = 0;
    bool IsRacingLevel = false;
    bool IsTrainRacing = false;
    Car RecommendedCar = Car::Camaro;
    std::vector<Car> BannedCars;
    int NumberOfCoins = 0;
    int NumberOfSecretCollectibles = 0;
    /// Gems for the first three-star finish.
    int GemReward = 0;
    bool RecommendedCarIsOnlyPossibleCar = false;
    /// Version of the layout; part of the ghost file names.
    int LevelVersion = 0;

    bool operator==(const LevelData&) const = default;
};
