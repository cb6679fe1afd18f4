#pragma once

#include "core/ShopPos.h"

/// The store panel, found on the game manager's Store object at first use.
class IStorePanel {
public:
    /// The store shows its own background and close button only when opened outside the main menu.
    virtual void SetBgVisible(bool visible) = 0;
    /// Scrolls the panel to a section; a value outside the sections is logged and moves nothing.
    virtual void MoveTo(Common::ShopPos shopPos) = 0;

protected:
    ~IStorePanel() = default;
};
