#pragma once

/// Why a car died; stored by the level for the fail texts and daily tasks.
enum class FailReason : int {
    Crash = 0,
    TrainDefeat = 1,
    RaceDefeat = 2,
    Spikes = 3,
    KillZoned = 4,
    Drawned = 5,
    Squeezed = 6,
    Electrified = 7,
    Lava = 8,
    CircleSaw = 9,
};
