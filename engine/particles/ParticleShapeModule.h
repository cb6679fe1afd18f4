#pragma once

#include "engine/particles/ParticleShapeType.h"

namespace engine {

template <class T>
class Fields;

/// Where particles start and which way they fly: a cone opening along +z,
/// or a sphere flinging them outwards.
struct ParticleShapeModule {
    static void Describe(Fields<ParticleShapeModule>& f);

    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;  ///< cone half-angle, degrees
    float radius = 1.0f;
};

}  // namespace engine
