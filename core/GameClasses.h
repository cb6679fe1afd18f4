#pragma once

/// The one place where the game's component and settings-asset classes get
/// the names that scene and asset files use. The executable, the tools and
/// the data tests call it before reading any file.
class GameClasses {
public:
    static void Register();
};
