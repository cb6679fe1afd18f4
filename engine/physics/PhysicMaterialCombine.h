#pragma once

namespace engine {

/// How the friction or bounciness of two touching colliders is combined.
/// When the two ask for different modes the later one in this list wins.
enum class PhysicMaterialCombine {
    Average = 0,
    Minimum = 2,
    Multiply = 1,
    Maximum = 3,
};

}  // namespace engine
