#pragma once

namespace engine {

/// A light that shines along its forward axis from infinitely far, or one
/// that spreads from its position out to its range.
enum class LightType : int { Directional = 1, Point = 2 };

}  // namespace engine
