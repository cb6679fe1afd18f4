#pragma once

/// The car stats the garage shows; also the index order of the upgrade bonus arrays.
enum class CarStatType : int {
    HORSE_POWER = 0,
    FLIP_SPEED = 1,
    MASS = 2,
    TOP_SPEED = 3,
};
