#pragma once

/// The part categories of a car. The values index the saved fitted-part arrays, so they never move.
enum class CarPart : int {
    Engine = 0,
    Paintjob = 1,
    Spoiler = 2,
    Exhaust = 3,
    Tire = 4,
    HoodOrnament = 5,
    FrontBumper = 6,
    Accessories = 7,
};
