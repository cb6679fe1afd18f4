#pragma once

/// A level's scenery. The values are stored in the level table, so they never move.
enum class Theme : int {
    Arizona = 0,
    Port = 1,
    LA = 2,
    City = 3,
    Arizona_Road = 4,
    Beach = 5,
    Industrial = 6,
    Rocky_Mountains = 7,
    Ancient_Ruins = 8,
    SkyFleet = 9,
    Ocean = 10,
    Spanish_Town = 11,
    Spanish_Countryside = 12,
};
