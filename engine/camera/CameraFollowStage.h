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
        f("lookAheadTime", &CameraFollowStage::lookAheadTime);
        f("lookAheadMax", &CameraFollowStage::lookAheadMax);
        f("lookAheadDamping", &CameraFollowStage::lookAheadDamping);
    }

    Vector3 offset{0.0f, 0.0f, -10.0f};
    FollowBinding binding = FollowBinding::TargetYaw;
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    /// Seconds of the followed target's travel by which both the place and the
    /// aim point lead it (0 = none), so a fast target keeps room ahead of it.
    float lookAheadTime = 0.0f;
    /// The lead never exceeds this many metres.
    float lookAheadMax = 0.0f;
    /// Time constant in seconds that smooths the measured travel.
    float lookAheadDamping = 0.3f;
};

}  // namespace engine
