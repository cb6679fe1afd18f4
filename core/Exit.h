#pragma once

#include "engine/scene/Behaviour.h"

/// A developer's quit key: while Escape is held the game writes its saves and
/// quits. Where it exists Escape does nothing else (it no longer pauses).
class Exit : public engine::Behaviour {
public:
    /// An enabled quit key is in the current world.
    static bool Present();

protected:
    void Update() override;

private:
    bool quitting_ = false;
};
