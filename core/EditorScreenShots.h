#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class Texture2D;
}

/// A developer's camera picture: the camera of this object rendered once into
/// a square picture, on a transparent background when asked, and written to
/// the next ScreenshotFiles file.
class EditorScreenShots : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EditorScreenShots>& f) {
        f("AlphaBackground", &EditorScreenShots::AlphaBackground);
        f("ScaleMultiplier", &EditorScreenShots::ScaleMultiplier);
        f("followMainCamera", &EditorScreenShots::followMainCamera);
        f.Method("TakeScreenShot", &EditorScreenShots::TakeScreenShot);
    }

    /// The side of the picture before ScaleMultiplier.
    static constexpr int kSide = 512;
    static constexpr int kMaxScale = 8;

    bool AlphaBackground = true;
    /// 1 to kMaxScale.
    int ScaleMultiplier = 1;
    /// The camera takes the main camera's place and lens first, so that it shows what the player sees.
    bool followMainCamera = false;

    void TakeScreenShot();
    /// The picture, or null without a camera on this object or a renderer.
    std::shared_ptr<engine::Texture2D> Screenshot();
};
