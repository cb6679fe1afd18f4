#pragma once

#include "engine/camera/LensSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A camera's pose and lens: what a virtual camera asks for and what the
/// director puts on the real camera.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;

    /// From a toward b; t in [0, 1].
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
