#pragma once

#include <vector>

/// The player's progress on one campaign level.
struct Level {
    /// Best star count, 0 to 3.
    int stars = 0;
    /// Best time in seconds; below 1 means no time yet.
    float time = 0;
    /// Item ids of the cars that finished the level with three stars.
    std::vector<int> bonusCollected;

    bool operator==(const Level&) const = default;
};
