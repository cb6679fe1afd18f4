/*
 * Registers the serialized fields of the particle renderer under fixed names, through member
 * pointers, for Fields.
 */
#include "engine/graphics/ParticleSystemRenderer.h"

#include "engine/scene/Fields.h"

namespace engine {

void ParticleSystemRenderer::Describe(Fields<ParticleSystemRenderer>& f) {
    f("sharedMaterial", &ParticleSystemRenderer::sharedMaterial);
    f("enabled", &ParticleSystemRenderer::enabled);
}

}  // namespace engine
