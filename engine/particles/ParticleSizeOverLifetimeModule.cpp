/*
 * Turns a particle's age into a size factor along an ease-out curve.
 */
#include "engine/particles/ParticleSizeOverLifetimeModule.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace engine {

void ParticleSizeOverLifetimeModule::Describe(Fields<ParticleSizeOverLifetimeModule>& f) {
    f("enabled", &ParticleSizeOverLifetimeModule::enabled);
    f("start", &ParticleSizeOverLifetimeModule::start);
    f("end", &ParticleSizeOverLifetimeModule::end);
}

float ParticleSizeOverLifetimeModule::Evaluate(float age01) const {
    if (!enabled) return 1.0f;
    const float t = Mathf::Clamp01(age01);
    // Squaring the life left makes the change fastest at birth: from 1 to 3, half a life already
    // gives 2.5.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    return start + (end - start) * eased;
}

}  // namespace engine
