#pragma once

#include "engine/scene/ComponentList.h"

namespace engine {

class ParticleSystem;

/// The particle systems on a world's active objects, in activation order,
/// and the seeds handed to them: each system draws its own random sequence,
/// the n-th one activated in a world the n-th seed, so a run repeats in a
/// fresh world however many came before. Owned by its world, made on first use.
class ParticleRegistry {
public:
    ComponentList<ParticleSystem> systems;

    int NextSeed() { return nextSeed_++; }

private:
    int nextSeed_ = 1;
};

}  // namespace engine
