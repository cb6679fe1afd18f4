#pragma once

/// Registers the classes of the level runtime that data files may name.
class LevelClasses {
public:
    static void Register();
};
