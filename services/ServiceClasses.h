#pragma once

/// Registers the services' components for the data files.
class ServiceClasses {
public:
    static void Register();
};
