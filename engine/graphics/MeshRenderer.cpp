#include "engine/graphics/MeshRenderer.h"

#include "engine/scene/Fields.h"

namespace engine {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f("sharedMaterials", &MeshRenderer::sharedMaterials);
    f("enabled", &MeshRenderer::enabled);
    f("castShadows", &MeshRenderer::castShadows);
    f("receiveShadows", &MeshRenderer::receiveShadows);
    f("isStatic", &MeshRenderer::isStatic);
}

}  // namespace engine
