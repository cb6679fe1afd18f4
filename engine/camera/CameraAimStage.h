#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Fields.h"

namespace engine {

/// How a virtual camera turns toward the object it looks at. The dampings
/// are time constants in seconds for the turn about world up (horizontal)
/// and the tilt (vertical); 0 turns at once.
struct CameraAimStage {
    static void Describe(Fields<CameraAimStage>& f) {
        f("trackedOffset", &CameraAimStage::trackedOffset);
        f("horizontalDamping", &CameraAimStage::horizontalDamping);
        f("verticalDamping", &CameraAimStage::verticalDamping);
    }

    /// Added to the look-at target's position, in world axes.
    Vector3 trackedOffset;
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;
};

}  // namespace engine
