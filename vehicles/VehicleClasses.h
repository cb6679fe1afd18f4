#pragma once

/// Registers the classes of the cars that data files may name.
class VehicleClasses {
public:
    static void Register();
};
