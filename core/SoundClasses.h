#pragma once

/// Registers the classes of sound and music that data files may name.
class SoundClasses {
public:
    static void Register();
};
