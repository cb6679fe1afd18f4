#pragma once

/// Registers the menus' classes: the section hub and its side bar, the top
/// bars, the store panels and their items, the screen loaders and the small dialogs.
class GarageClasses {
public:
    static void Register();
};
