#pragma once

namespace engine {

/// Discrete bodies are tested at their pose in each step; the continuous
/// modes also sweep fast bodies so that they cannot pass through thin walls.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

}  // namespace engine
