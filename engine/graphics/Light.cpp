#include "engine/graphics/Light.h"

#include "engine/scene/Fields.h"

namespace engine {

void Light::Describe(Fields<Light>& f) {
    f("type", &Light::type);
    f("color", &Light::color);
    f("intensity", &Light::intensity);
    f("range", &Light::range);
    f("cullingMask", &Light::cullingMask);
}

}  // namespace engine
