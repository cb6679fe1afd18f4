/*
 * Sets a texture offset from the object's world x on every running frame. Start settles which
 * material to use: one set in data wins, otherwise the first of the object's own renderer.
 */
#include "level/CarWindowMaterialOffsetter.h"

#include "core/GameStateExtensionMethods.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"

void CarWindowMaterialOffsetter::Describe(engine::Fields<CarWindowMaterialOffsetter>& f) {
    f("material", &CarWindowMaterialOffsetter::material);
}

void CarWindowMaterialOffsetter::Start() {
    if (material) return;
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) {
        if (!renderer->sharedMaterials.empty()) material = renderer->sharedMaterials.front();
    }
}

void CarWindowMaterialOffsetter::Update() {
    const LevelController* level = LevelController::Instance;
    if (!level || !GameStateExtensionMethods::IsRunning(level->gameState) || !material) return;
    // Worked out from the position, not added up, so it cannot drift: x = 10 gives an offset of
    // -0.5.
    material->SetFloat(engine::Material::kOffsetProperty, transform().Position().x * kScrollPerMetre);
}
