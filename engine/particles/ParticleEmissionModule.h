/*
 * Holds how a system emits by itself: a steady rate and timed bursts add up, and `enabled`
 * silences both.
 */
#pragma once

#include <vector>

#include "engine/particles/ParticleBurst.h"

namespace engine {

template <class T>
class Fields;

struct ParticleEmissionModule {
    static void Describe(Fields<ParticleEmissionModule>& f);

    bool enabled = true;
    float rateOverTime = 10.0f;  ///< particles per second
    std::vector<ParticleBurst> bursts;
};

}  // namespace engine
