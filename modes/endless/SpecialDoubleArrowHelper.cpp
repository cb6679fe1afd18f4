/*
 * Tells the arrow manager which road of a fork the player car has taken. OnTriggerEnter lets only
 * the car's capsule through to Triggered, which acts once and switches the box off; ResetHelper
 * arms both the flag and the box for another pass.
 */
#include "modes/endless/SpecialDoubleArrowHelper.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "level/LevelController.h"
#include "modes/endless/SpecialHelperArrows.h"
#include "vehicles/CarController.h"

void SpecialDoubleArrowHelper::Describe(engine::Fields<SpecialDoubleArrowHelper>& f) {
    f("manager", &SpecialDoubleArrowHelper::manager);
    f("alternative", &SpecialDoubleArrowHelper::alternative);
    f("boxCollider", &SpecialDoubleArrowHelper::boxCollider);
}

void SpecialDoubleArrowHelper::ResetHelper() {
    if (engine::BoxCollider* box = boxCollider.Get()) box->enabled = true;
    AlreadyTriggered = false;
}

void SpecialDoubleArrowHelper::Triggered() {
    if (AlreadyTriggered) return;
    AlreadyTriggered = true;
    // With alternative true the manager hides the main road's arrows, with false those of the
    // second chain.
    if (SpecialHelperArrows* arrows = manager.Get()) arrows->SetVisibilityInDouble(alternative);
    if (engine::BoxCollider* box = boxCollider.Get()) box->enabled = false;
}

void SpecialDoubleArrowHelper::OnTriggerEnter(engine::Collider& other) {
    const LevelController* level = LevelController::Instance;
    const CarController* player = level ? level->PlayerCar.Get() : nullptr;
    if (!player || player->carCapsuleCollider.Get() != &other) return;
    Triggered();
}
