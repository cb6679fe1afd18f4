#pragma once

/// The sections of the main menu. Never saved: every start of the game begins in LEVEL_SELECTION.
enum class MainMenuSection : int {
    LEVEL_SELECTION = 0,
    EVENTS = 1,
    STORE = 2,
    MONSTER_LEVEL_SELECTION = 3,
    CUP_RACING_SELECTION = 4,
    ENDLESS = 5,
    TASKS = 6,
};
