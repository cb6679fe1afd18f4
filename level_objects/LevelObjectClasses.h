#pragma once

/// Registers the zones, pickups and markers of the levels that data files may name.
class LevelObjectClasses {
public:
    static void Register();
};
