#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One live particle, in the space its system simulates in.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color = Color::white();
    float size = 1.0f;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

}  // namespace engine
