#pragma once

namespace engine {
class CanvasGroup;
class ScrollRect;
}  // namespace engine

/// Hides the items of a horizontal list that lie outside the visible stretch.
class ScrollHider {
public:
    static float contentLeft;
    static float contentRight;
    /// Both back to 0, as in a fresh process.
    static void ResetStatics();

    static void Setup(engine::ScrollRect& scroll);
    /// True (alpha 1) when the item's start or end lies within the visible stretch, else false (alpha 0).
    static bool HideObject(engine::CanvasGroup& group, float position, float length);
};
