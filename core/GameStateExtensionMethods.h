/*
 * Tells whether a level state is Running; GameOver is not.
 */
#pragma once

#include "core/GameState.h"

class GameStateExtensionMethods {
public:
    static constexpr bool IsRunning(GameState state) { return state == GameState::Running; }
};
