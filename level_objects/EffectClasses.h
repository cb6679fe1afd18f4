#pragma once

/// Registers the classes of the effect pool and skid marks that data files may name.
class EffectClasses {
public:
    static void Register();
};
