#pragma once

/// Registers the classes of the ramps that data files may name.
class RampClasses {
public:
    static void Register();
};
