#pragma once

namespace engine {

/// The shape of a blend between two virtual cameras.
enum class CameraBlendStyle : int { Cut = 0, EaseInOut = 1, Linear = 2 };

}  // namespace engine
