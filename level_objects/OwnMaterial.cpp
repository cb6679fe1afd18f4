/*
 * Swaps a renderer's first material for a fresh copy and returns it; each call copies again, so
 * callers should keep the result.
 */
#include "level_objects/OwnMaterial.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"

std::shared_ptr<engine::Material> OwnMaterial::Of(engine::MeshRenderer* renderer) {
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials[0]) return nullptr;
    auto copy = std::make_shared<engine::Material>(*renderer->sharedMaterials[0]);
    renderer->sharedMaterials[0].Set(copy);
    return copy;
}
