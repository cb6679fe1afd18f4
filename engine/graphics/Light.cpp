/*
 * Lists a light in its world's render registry from OnEnable until OnDisable; both calls must pass
 * the same drawPlace_, which belongs to this light's entry.
 */
#include "engine/graphics/Light.h"

#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

void Light::Describe(Fields<Light>& f) {
    f("type", &Light::type);
    f("color", &Light::color);
    f("intensity", &Light::intensity);
    f("range", &Light::range);
    f("cullingMask", &Light::cullingMask);
    f("shadows", &Light::shadows);
    f("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() { RenderRegistry::For(*this).lights.Add(*this, drawPlace_); }

void Light::OnDisable() { RenderRegistry::For(*this).lights.Remove(*this, drawPlace_); }

}  // namespace engine
