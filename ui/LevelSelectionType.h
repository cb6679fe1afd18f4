#pragma once

/// What a map shows: levels (monster-truck levels behave as main levels) or cups.
enum class LevelSelectionType : int {
    MAIN_LEVELS = 0,
    MONSTER_TRUCK_LEVELS = 1,
    CUP_RACING_LEVELSETS = 2,
};
