#pragma once

namespace engine {

/// How fog thickens with distance: linearly between a start and an end
/// distance, or exponentially (squared) by a density.
enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

}  // namespace engine
