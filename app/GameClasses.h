#pragma once

/// The one place where the game's component and settings-asset classes get
/// the names that scene and asset files use. It names every game folder, so it
/// sits in the app, above them all; each folder keeps its own list. The
/// executable, the tools and the data tests call it before reading any file.
class GameClasses {
public:
    static void Register();
};
