/*
 * Puts one shared material into slot 0 of each listed renderer and leaves any further slots as
 * they are.
 */
#include "garage/CarPartPaintJobChanger.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"

void CarPartPaintJobChanger::Describe(engine::Fields<CarPartPaintJobChanger>& f) {
    f("meshesWithPaintJob", &CarPartPaintJobChanger::meshesWithPaintJob);
}

void CarPartPaintJobChanger::ChangeBasedOnPaintJob(const std::shared_ptr<engine::Material>& material) {
    for (auto& mesh : meshesWithPaintJob) {
        engine::MeshRenderer* renderer = mesh.Get();
        if (!renderer) continue;
        // A renderer without slots gets one first, since indexing an empty vector is undefined.
        if (renderer->sharedMaterials.empty()) renderer->sharedMaterials.emplace_back();
        renderer->sharedMaterials[0].Set(material);
    }
}
