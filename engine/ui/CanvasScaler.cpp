/*
 * Turns a screen size into one scale factor, either the constant or a mix of the width and height
 * ratios to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fields.h"

namespace engine {

void CanvasScaler::Describe(Fields<CanvasScaler>& f) {
    f("uiScaleMode", &CanvasScaler::uiScaleMode);
    f("scaleFactor", &CanvasScaler::scaleFactor);
    f("referenceResolution", &CanvasScaler::referenceResolution);
    f("screenMatchMode", &CanvasScaler::screenMatchMode);
    f("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    f("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor;
    // Keeps zero and negative sizes away from the divisions and logarithms below; such a screen or
    // reference counts as unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // A 1600x600 screen over 800x600 gives sx 2 and sy 1; a match of 0.5 yields 2^0.5,
            // about 1.41, not the plain average 1.5.
            return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
}

}  // namespace engine
