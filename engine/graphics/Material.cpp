#include "engine/graphics/Material.h"

#include "engine/scene/Fields.h"

namespace engine {

void Material::Describe(Fields<Material>& f) {
    f("name", &Material::name);
    f("color", &Material::color);
    f("mainTexture", &Material::mainTexture);
    f("vertexColors", &Material::vertexColors);
    f("transparent", &Material::transparent);
    f("unlit", &Material::unlit);
    f("renderQueue", &Material::renderQueue);
}

}  // namespace engine
