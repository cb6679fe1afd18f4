#pragma once

#include "core/HubAction.h"
#include "core/MainMenuSection.h"

/// The main-menu hub's three events as the whole game follows them: the
/// section switches, the garage opening and closing, a car purchase. The hub
/// (garage/MyMainMenuHandle) and the garage screen raise them; the music,
/// the menu pages and the store panels listen.
class MainMenuHub {
public:
    /// Raised after every section request, also when the section stays.
    static inline HubAction MainMenuSwitchAction;
    static inline HubAction CarPurchasedAction;
    /// Raised each time the garage screen becomes active and each time it becomes inactive.
    static inline HubAction GarageToggleAction;

    /// The hub that lives now, for those below the menus that follow its section.
    static inline const MainMenuHub* Current = nullptr;
    virtual MainMenuSection CurrentSection() const = 0;

    /// No listeners, as in a fresh process.
    static void ResetStatics();

protected:
    ~MainMenuHub() = default;
};
