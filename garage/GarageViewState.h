#pragma once

/// The views of a car's customisation rig.
enum class GarageViewState : int {
    OVERVIEW = 0,
    TIRE = 1,
    PAINTJOB = 2,
    ENGINE = 3,
    EXHAUST = 4,
    SPOILER = 5,
    HOOD_ORNAMENT = 6,
    FRONT_BUMPER = 7,
    ACCESSORIES = 8,
    UPGRADE_GAINED = 9,
};
