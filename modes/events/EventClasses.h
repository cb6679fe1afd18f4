#pragma once

/// Registers the daily events' components with the class registry.
class EventClasses {
public:
    static void Register();
};
