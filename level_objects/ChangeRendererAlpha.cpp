/*
 * Drives a material's alpha from a curve over time. An entry by the player's car starts the clock,
 * and Update advances it and writes the alpha until the curve's last key is passed.
 */
#include "level_objects/ChangeRendererAlpha.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/OwnMaterial.h"

void ChangeRendererAlpha::Describe(engine::Fields<ChangeRendererAlpha>& f) {
    f("image", &ChangeRendererAlpha::image)("alphaCurve", &ChangeRendererAlpha::alphaCurve);
}

// The picture's own material is made with the level, not when the car first enters (the copy allocates).
void ChangeRendererAlpha::Start() {
    if (!material_) material_ = OwnMaterial::Of(image.Get());
}

void ChangeRendererAlpha::OnTriggerEnter(engine::Collider& other) {
    // An entry during a fade is ignored; once the fade has ended, a new entry runs it again from
    // 0.
    if (started_ || !Helpers::IsPlayerCar(other)) return;
    started_ = true;
    time_ = 0;
    if (!material_) material_ = OwnMaterial::Of(image.Get());
}

void ChangeRendererAlpha::Update() {
    if (!started_) return;
    time_ += engine::Time::DeltaTime();
    const float end = alphaCurve.length() > 0 ? alphaCurve.keys().back().time : 0.0f;
    // Held at the last key so the final frame shows its alpha: with an end of 2, a time of 2.01 is
    // evaluated at 2.
    if (time_ > end) {
        time_ = end;
        started_ = false;
    }
    if (material_) material_->color.a = alphaCurve.Evaluate(time_);
}
