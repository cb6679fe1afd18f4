#pragma once

/// The result of a run. Tie is the value while no result exists.
enum class GameResult : int {
    Victory = 0,
    Defeat = 1,
    Tie = 2,
};
