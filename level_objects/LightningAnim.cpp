/*
 * Scrolls a lightning texture and widens its object. Start gets the material through OwnMaterial
 * and stores the first x scale for Update to return to. Both rates are per frame, not per second,
 * so they follow the frame rate.
 */
#include "level_objects/LightningAnim.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/OwnMaterial.h"

void LightningAnim::Describe(engine::Fields<LightningAnim>& f) {
    f("speedY", &LightningAnim::speedY)("scaleChange", &LightningAnim::scaleChange);
    f("scaleChangeLimit", &LightningAnim::scaleChangeLimit);
}

void LightningAnim::Start() {
    material_ = OwnMaterial::Of(gameObject().GetComponent<engine::MeshRenderer>());
    startScaleX_ = transform().LocalScale().x;
}

void LightningAnim::Update() {
    if (!material_ || !material_->mainTexture) return;
    material_->mainTextureOffset.y -= speedY;
    engine::Vector3 s = transform().LocalScale();
    s.x += scaleChange;
    // The width snaps back: at a limit of 2.5, a step to 2.55 restores startScaleX_.
    if (s.x > scaleChangeLimit) s.x = startScaleX_;
    transform().SetLocalScale(s);
}
