/*
 * Holds plain values the particle system reads as it runs: start values at each emission, gravity
 * at each step.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/particles/ParticleSimulationSpace.h"

namespace engine {

template <class T>
class Fields;

/// The settings every particle starts from, and the system's cycle.
struct ParticleMainModule {
    static void Describe(Fields<ParticleMainModule>& f);

    float duration = 5.0f;
    bool looping = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    // Scales the downward pull: 0 floats, 1 falls at 9.81, a negative value rises.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
};

}  // namespace engine
