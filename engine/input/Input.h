#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The input state of the current frame, read by the game and written by a
/// backend (the desktop's event pump, the automation script, tests).
///
/// A touch that ends stays listed, in phase Ended, until the next frame
/// begins, so that a press and release inside one frame is still seen.
class Input {
public:
    /// At most this many touches at once; further fingers are ignored.
    static constexpr int MaxTouches = 10;
    /// The finger id the held left mouse button appears under.
    static constexpr int MouseFingerId = MaxTouches;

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
    /// Touch `index` in [0, touchCount()); a default touch otherwise.
    static Touch GetTouch(int index);

    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Window pixels, origin at the bottom-left, y up.
    static Vector2 mousePosition();
    /// Wheel steps turned this frame, up (away from the user) positive.
    static float mouseScrollDelta();

    // Backend side.
    static void SetKey(KeyCode key, bool down);
    /// Gamepad contribution to an axis, added to the keys' and clamped.
    static void SetGamepadAxis(std::string_view name, float value);
    /// Replaces the touches by `count` stationary ones (scripts and tests
    /// that only care how many fingers are down).
    static void SetTouchCount(int count);
    /// A finger went down, moved, lifted or was taken away by the system.
    /// Ids are the backend's own small numbers; unknown ids are ignored.
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    /// The mouse: the held left button is also the touch MouseFingerId.
    static void SetMouseButton(int button, bool down, Vector2 position);
    static void SetMousePosition(Vector2 position);
    static void AddMouseScroll(float steps);
    /// Starts a new frame: the down/up edges of the previous one end.
    static void BeginFrame();
    /// Everything released (tests, focus loss).
    static void Reset();
};

}  // namespace engine
