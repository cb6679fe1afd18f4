#pragma once

/// Registers the cups' components with the class registry.
class CupClasses {
public:
    static void Register();
};
