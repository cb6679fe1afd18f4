#pragma once

#include "engine/scene/Fields.h"

namespace engine {

/// What a virtual camera gives the real camera besides its pose.
struct LensSettings {
    static void Describe(Fields<LensSettings>& f) {
        f("fieldOfView", &LensSettings::fieldOfView);
        f("nearClipPlane", &LensSettings::nearClipPlane);
        f("farClipPlane", &LensSettings::farClipPlane);
    }

    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

}  // namespace engine
