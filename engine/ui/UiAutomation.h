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
    /// groups, visible on the screen and not scrolled out of the scroll views
    /// that hold it. True when one was pressed.
    static bool Click(std::string_view objectName);
    /// Whether Click would press a button of this name.
    static bool IsClickable(std::string_view objectName);
    /// A whole tap at a screen point through hit testing, at once. True when a
    /// press landed on a control.
    static bool Tap(const Vector2& screenPoint);
    /// Sets the normalised position (0..1, clamped) of the scroll view on an
    /// active object of this name, along the axis it scrolls (horizontal when
    /// it scrolls both), as a drag to there would. True when one was set.
    static bool Scroll(std::string_view objectName, float normalizedPosition);
    /// Types into the input field on an active object of this name: focus,
    /// the text replaced through the field's own filter and limit, end of
    /// editing. True when a field took it.
    static bool Type(std::string_view objectName, std::string_view text);

private:
    static Button* FindClickable(std::string_view objectName);
};

}  // namespace engine
