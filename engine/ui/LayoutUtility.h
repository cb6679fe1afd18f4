#pragma once

namespace engine {

class RectTransform;

/// The sizes layout groups and size fitters read from an object: its
/// LayoutElement's values where set, else what its layout group or graphic
/// asks for (a text's preferred size, a sprite's pixels), else nothing.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform& rt, int axis);
    static float GetPreferredSize(RectTransform& rt, int axis);
    static float GetFlexibleSize(RectTransform& rt, int axis);
    static bool IgnoresLayout(RectTransform& rt);
};

}  // namespace engine
