#pragma once

/// The surface under a car's wheels; it picks the rolling sound.
enum class GroundMaterial : int {
    Default = 0,
    Wood = 1,
    Gravel = 2,
};
