#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

/// The input state of the current frame, read by the game and written by a
/// backend (the desktop's event pump, the automation script, tests).
class Input {
public:
    /// Held now.
    static bool GetKey(KeyCode key);
    /// Went down / up since the previous frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// "Horizontal" and "Vertical" in [-1, 1], from the arrow and WASD keys
    /// and the gamepad; 0 for any other name.
    static float GetAxis(std::string_view name);
    /// Active touches (a held mouse button counts as one).
    static int touchCount();

    // Backend side.
    static void SetKey(KeyCode key, bool down);
    /// Gamepad contribution to an axis, added to the keys' and clamped.
    static void SetGamepadAxis(std::string_view name, float value);
    static void SetTouchCount(int count);
    /// Starts a new frame: the down/up edges of the previous one end.
    static void BeginFrame();
    /// Everything released (tests, focus loss).
    static void Reset();
};

}  // namespace engine
