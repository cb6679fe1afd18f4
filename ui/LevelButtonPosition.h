#pragma once

/// Where a level's button stands on the map: on the main row, or a bonus level branching above or below it.
enum class LevelButtonPosition : int {
    DEFAULT = 0,
    ABOVE_DEFAULT = 1,
    BELOW_DEFAULT = 2,
};
