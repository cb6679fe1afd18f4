#pragma once

/// Which big panel of the in-game screen is up; each value has fixed effects.
enum class GameUIStatus : int {
    Empty = 0,
    Controls = 1,
    Pause = 2,
    Victory = 3,
    Defeat = 4,
    Replay = 5,
    ChanceForContinue = 6,
};
