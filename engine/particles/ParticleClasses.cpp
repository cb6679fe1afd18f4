/*
 * Registers the particle system component under the name that data files use.
 */
#include "engine/particles/ParticleClasses.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void ParticleClasses::Register() { ClassRegistry::Register<ParticleSystem>("ParticleSystem"); }

}  // namespace engine
