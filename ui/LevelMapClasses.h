#pragma once

/// Registers the level map's classes: the maps, their buttons and path
/// pieces, the icon assets, the experience bar and the dormant short-term goals.
class LevelMapClasses {
public:
    static void Register();
};
