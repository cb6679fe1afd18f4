#pragma once

#include "engine/camera/FollowBinding.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Fields.h"

namespace engine {

/// How a virtual camera keeps its place relative to the object it follows.
/// Each damping is a time constant in seconds along one axis of the binding
/// frame (0 = rigid): the gap to a still target shrinks to about a third
/// after one time constant, independent of the frame rate.
struct CameraFollowStage {
    static void Describe(Fields<CameraFollowStage>& f) {
        f("offset", &CameraFollowStage::offset);
        f("binding", &CameraFollowStage::binding);
        f("xDamping", &CameraFollowStage::xDamping);
        f("yDamping", &CameraFollowStage::yDamping);
        f("zDamping", &CameraFollowStage::zDamping);
    }

    Vector3 offset{0.0f, 0.0f, -10.0f};
    FollowBinding binding = FollowBinding::TargetYaw;
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
};

}  // namespace engine
