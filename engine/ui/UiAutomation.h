#pragma once

#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class Button;

/// Drives the UI by name or by screen point, for scripted runs and tests.
class UiAutomation {
public:
    /// Presses the button of an object of this name (down, up, click) when it
    /// is clickable: active, interactable, reachable through its canvas
    /// groups and visible on the screen. True when one was pressed.
    static bool Click(std::string_view objectName);
    /// Whether Click would press a button of this name.
    static bool IsClickable(std::string_view objectName);
    /// A whole tap at a screen point through hit testing, at once. True when a
    /// press landed on a control.
    static bool Tap(const Vector2& screenPoint);

private:
    static Button* FindClickable(std::string_view objectName);
};

}  // namespace engine
