/*
 * Gives every mesh renderer found a one-entry material list, so a part that used several materials
 * ends up with the body material alone.
 */
#include "vehicles/CarPartPaintJobChanger.h"

#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void CarPartPaintJobChanger::Describe(engine::Fields<CarPartPaintJobChanger>&) {}

void CarPartPaintJobChanger::ChangeBasedOnPaintJob(const std::shared_ptr<engine::Material>& material) {
    // A null material leaves the part and the change count as they were.
    if (!material) return;
    ++changes_;
    std::vector<engine::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        r->sharedMaterials.clear();
        r->sharedMaterials.emplace_back(material);
    }
}
