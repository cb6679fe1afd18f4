#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The size of the screen the UI draws on, in pixels, and its safe area
/// (the part not covered by notches or rounded corners). The window or the
/// headless runner sets them; tests set them freely.
class UiScreen {
public:
    static int Width();
    static int Height();
    static Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    /// Resizes; a safe area that was the whole screen follows the new size.
    static void SetSize(int width, int height);
    static Rect SafeArea();
    /// Clamped to the screen.
    static void SetSafeArea(const Rect& area);
    /// Back to 1280 x 720 with the whole screen safe.
    static void Reset();
};

}  // namespace engine
