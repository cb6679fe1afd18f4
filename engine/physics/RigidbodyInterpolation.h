#pragma once

namespace engine {

/// What a body's object shows between physics steps.
enum class RigidbodyInterpolation {
    None = 0,         ///< the pose of the last step
    Interpolate = 1,  ///< blended between the last two steps (one step behind)
    Extrapolate = 2,  ///< the last step moved on by the body's velocity
};

}  // namespace engine
