#pragma once

#include "core/IStorePanel.h"
#include "engine/scene/Behaviour.h"

namespace Common {

/// The store panel. Only what the game manager calls exists so far.
class Shop : public engine::Behaviour, public IStorePanel {
public:
    void SetBgVisible(bool visible) override { backgroundVisible = visible; }
    bool backgroundVisible = false;
};

}  // namespace Common
