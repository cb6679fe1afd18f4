/*
 * Slides a material's main texture along x by speedX per frame; with riverMat set, the shared
 * material itself is changed.
 */
#include "level_objects/RiverFlow.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level_objects/OwnMaterial.h"

void RiverFlow::Describe(engine::Fields<RiverFlow>& f) {
    f("speedX", &RiverFlow::speedX)("riverMat", &RiverFlow::riverMat);
}

void RiverFlow::Start() {
    material_ = riverMat ? riverMat.Shared() : OwnMaterial::Of(gameObject().GetComponent<engine::MeshRenderer>());
}

void RiverFlow::Update() {
    if (!material_ || !material_->mainTexture) return;
    float x = material_->mainTextureOffset.x + speedX;
    // Restarting at 0 keeps the float small enough to still take fine steps.
    if (x < -10000 || x > 10000) x = 0;
    material_->mainTextureOffset.x = x;
}
