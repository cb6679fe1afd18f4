#pragma once

namespace engine {

/// The frame a follow offset is given in.
enum class FollowBinding : int {
    /// World axes.
    World = 0,
    /// The target's heading about world up: the camera swings round with the
    /// target's yaw but ignores its pitch and roll.
    TargetYaw = 1,
    /// The target's full rotation.
    Target = 2,
};

}  // namespace engine
