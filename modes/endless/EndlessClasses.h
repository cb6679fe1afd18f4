#pragma once

/// Registers the endless mode's components with the class registry.
class EndlessClasses {
public:
    static void Register();
};
