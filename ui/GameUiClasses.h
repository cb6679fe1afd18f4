#pragma once

/// Registers the in-game screen and its widgets with the class registry.
class GameUiClasses {
public:
    static void Register();
};
