/*
 * Turns a particle's age into a tint by blending three colours in two halves.
 */
#include "engine/particles/ParticleColorOverLifetimeModule.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace engine {

void ParticleColorOverLifetimeModule::Describe(Fields<ParticleColorOverLifetimeModule>& f) {
    f("enabled", &ParticleColorOverLifetimeModule::enabled);
    f("start", &ParticleColorOverLifetimeModule::start);
    f("middle", &ParticleColorOverLifetimeModule::middle);
    f("end", &ParticleColorOverLifetimeModule::end);
}

Color ParticleColorOverLifetimeModule::Evaluate(float age01) const {
    if (!enabled) return Color::white();
    const float t = Mathf::Clamp01(age01);
    // Each half is stretched to a full blend: age 0.25 is halfway from start to middle, age 0.75
    // halfway from middle to end.
    return t < 0.5f ? Color::Lerp(start, middle, t * 2) : Color::Lerp(middle, end, t * 2 - 1);
}

}  // namespace engine
