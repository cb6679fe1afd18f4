/*
 * Makes planks vanish one after another: the player car's touch starts a countdown, and at its end
 * the plank starts the countdown of prevPlank and switches itself off. With a waitTime of 0.5 on
 * both, an untouched neighbour goes about 0.5 seconds later.
 */
#include "modes/endless/SpecialPlank.h"

#include "engine/physics/Collision.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void SpecialPlank::Describe(engine::Fields<SpecialPlank>& f) {
    f("waitTime", &SpecialPlank::waitTime);
    f("prevPlank", &SpecialPlank::prevPlank);
}

void SpecialPlank::Start() {
    if (LevelController* level = LevelController::Instance) {
        playerCar_ = level->PlayerCar.Get();
        carSet_ = level->OnPlayerCarSet.Add([this] { OnPlayerCarSet(); });
    }
}

void SpecialPlank::OnPlayerCarSet() {
    if (LevelController* level = LevelController::Instance) playerCar_ = level->PlayerCar.Get();
}

void SpecialPlank::OnCollisionEnter(const engine::Collision& collision) {
    const CarController* player = playerCar_.Get();
    if (!player || player->carCapsuleCollider.Get() != collision.collider.Get()) return;
    Touched();
}

void SpecialPlank::Touched() {
    // Further contacts during the wait must not restart it.
    if (Once) return;
    Once = true;
    DeactivePlank();
}

void SpecialPlank::DeactivePlank() { dropIn_ = waitTime; }

void SpecialPlank::Update() {
    // A negative value means that no countdown is running.
    if (dropIn_ < 0) return;
    dropIn_ -= engine::Time::DeltaTime();
    // A wait of whole frames ends on its last frame, whatever the rounding of the frame times.
    if (dropIn_ > 1e-4f) return;
    dropIn_ = -1;
    if (SpecialPlank* prev = prevPlank.Get(); prev && prev->gameObject().ActiveInHierarchy()) prev->DeactivePlank();
    // Cleared so that the plank reacts to a touch again once it is reactivated.
    Once = false;
    gameObject().SetActive(false);
}
