/*
 * Takes a pillar through its cycle of reuse under the road. Awake stores the collider's layer and
 * makes the break effects, and Start finds the car and listens for a change of car. Update then
 * watches the car's distance in x and sets canBeMoved once the car has come and gone; the flag
 * stays set until resetSupportPiece clears it.
 */
#include "modes/endless/EndlessSupportPiece.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRandom.h"
#include "vehicles/CarController.h"

void EndlessSupportPiece::Describe(engine::Fields<EndlessSupportPiece>& f) {
    f("handcraftedPart", &EndlessSupportPiece::handcraftedPart);
    f("onceOutOfNoMove", &EndlessSupportPiece::onceOutOfNoMove);
    f("breakParticleSystem", &EndlessSupportPiece::breakParticleSystem);
    f("particleSystemParent", &EndlessSupportPiece::particleSystemParent);
    f("boxCollider", &EndlessSupportPiece::boxCollider);
}

void EndlessSupportPiece::Awake() {
    // Read here, before ChanceOfMoving can put the collider on the idle layer; a later read could
    // take the idle layer for the solid one.
    if (const engine::BoxCollider* box = boxCollider.Get()) solidLayer_ = box->gameObject().Layer();
    // Two copies of the break effect, made with the support and kept.
    const engine::Template* effect = breakParticleSystem.Get();
    engine::Transform* parent = particleSystemParent ? particleSystemParent.Get() : &transform();
    if (effect && effect->Root()) {
        for (int i = 0; i < 2; ++i) engine::World::Current().Instantiate(*effect, parent);
    }
}

void EndlessSupportPiece::Start() {
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    }
}

// The listener holds `this`, so it has to go before the pillar does.
void EndlessSupportPiece::OnDestroy() { StopListening(); }

void EndlessSupportPiece::OnPlayerCarSet() {
    if (LevelController* level = LevelController::Instance) playerCar = level->PlayerCar;
}

void EndlessSupportPiece::resetSupportPiece() {
    canBeMoved = false;
    inSpecialArea = false;
}

void EndlessSupportPiece::ChanceOfMoving(EndlessRandom& draws) {
    // With onceOutOfNoMove at 3 the draw gives 0, 1 or 2, and only 0 makes the pillar inert.
    solid_ = draws.Range(0, onceOutOfNoMove) != 0;
    // The inert one leaves contacts by layer: switching its collider off would rebuild its shape.
    if (engine::BoxCollider* box = boxCollider.Get())
        box->gameObject().SetLayer(solid_ ? solidLayer_ : EndlessPlank::IdleLayer);
}

void EndlessSupportPiece::Update() {
    const CarController* car = playerCar.Get();
    if (canBeMoved || !car || handcraftedPart) return;
    const float dx = std::fabs(car->transform().Position().x - transform().Position().x);
    // A pillar placed 200 units ahead is beyond 100 at once, yet is not free: the car must first
    // be seen within 30. Between 30 and 100 nothing changes.
    if (!inSpecialArea) {
        if (dx < 30) inSpecialArea = true;
    } else if (dx > 100) {
        canBeMoved = true;
        inSpecialArea = false;
    }
}
