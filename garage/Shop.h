#pragma once

#include "engine/scene/Behaviour.h"

namespace Common {

/// The store panel. Only what the game manager calls exists so far.
class Shop : public engine::Behaviour {
public:
    void SetBgVisible(bool visible) { backgroundVisible = visible; }
    bool backgroundVisible = false;
};

}  // namespace Common
