#pragma once

namespace engine {

enum class ParticleShapeType { Cone = 0, Sphere = 1 };

}  // namespace engine
