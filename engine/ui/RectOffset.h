/*
 * Holds whole-number paddings for the four sides, sums them per axis and registers each by name
 * with Fields.
 */
#pragma once

#include "engine/scene/Fields.h"

namespace engine {

/// Padding inside a layout group's rectangle.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    // Padding across the width: left 10 and right 5 give 15.
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    static void Describe(Fields<RectOffset>& f) {
        f("left", &RectOffset::left);
        f("right", &RectOffset::right);
        f("top", &RectOffset::top);
        f("bottom", &RectOffset::bottom);
    }
};

}  // namespace engine
