#pragma once

/// A level's difficulty grade. The values are stored in the level table, so they never move.
enum class Difficulty : int {
    Beginner = 0,
    Easy = 1,
    EasyMedium = 2,
    Medium = 3,
    MediumHard = 4,
    Hard = 5,
    VeryHard = 6,
    Extreme = 7,
};
