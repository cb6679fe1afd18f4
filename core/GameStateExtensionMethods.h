#pragma once

#include "level/GameState.h"

class GameStateExtensionMethods {
public:
    static constexpr bool IsRunning(GameState state) { return state == GameState::Running; }
};
