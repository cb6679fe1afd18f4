#pragma once

/// Registers the classes of the player's identity services, the car photo
/// renderer and the developer tools, with their settings assets.
class ToolClasses {
public:
    static void Register();
};
