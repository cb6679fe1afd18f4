#pragma once

/// Registers the level's air, light, sky, camera-moment and decor classes.
class EnvironmentClasses {
public:
    static void Register();
};
