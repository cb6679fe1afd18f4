/*
 * Ties each main setting to the name it has in data.
 */
#include "engine/particles/ParticleMainModule.h"

#include "engine/scene/Fields.h"

namespace engine {

void ParticleMainModule::Describe(Fields<ParticleMainModule>& f) {
    // ParticleSystem's range table refers to some of these names, as in "main.duration", so a
    // rename here has to be made there too.
    f("duration", &ParticleMainModule::duration);
    f("looping", &ParticleMainModule::looping);
    f("startLifetime", &ParticleMainModule::startLifetime);
    f("startSpeed", &ParticleMainModule::startSpeed);
    f("startSize", &ParticleMainModule::startSize);
    f("startColor", &ParticleMainModule::startColor);
    f("gravityModifier", &ParticleMainModule::gravityModifier);
    f("simulationSpace", &ParticleMainModule::simulationSpace);
    f("playOnAwake", &ParticleMainModule::playOnAwake);
    f("maxParticles", &ParticleMainModule::maxParticles);
}

}  // namespace engine
