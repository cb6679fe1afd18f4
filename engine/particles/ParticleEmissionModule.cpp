/*
 * Names the emission switch, steady rate and burst list for data; the particle system acts on
 * them.
 */
#include "engine/particles/ParticleEmissionModule.h"

#include "engine/scene/Fields.h"

namespace engine {

void ParticleEmissionModule::Describe(Fields<ParticleEmissionModule>& f) {
    f("enabled", &ParticleEmissionModule::enabled);
    f("rateOverTime", &ParticleEmissionModule::rateOverTime);
    f("bursts", &ParticleEmissionModule::bursts);
}

}  // namespace engine
