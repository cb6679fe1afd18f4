#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

/// How a root screen canvas scales with the screen. With ScaleWithScreenSize
/// a layout made for the reference resolution keeps its proportions; the
/// physical mode has no screen density here and acts as a constant factor.
class CanvasScaler final : public Behaviour {
public:
    static void Describe(Fields<CanvasScaler>& f);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 follows the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    float ComputeScaleFactor(const Vector2& screen) const;
};

}  // namespace engine
