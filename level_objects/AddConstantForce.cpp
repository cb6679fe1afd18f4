/*
 * Follows the level's player car: each time a different one is announced, it gets its own
 * ConstantForce component, filled from the configured vector.
 */
#include "level_objects/AddConstantForce.h"

#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void AddConstantForce::Start() {
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
        // The car may have registered before this object's first frame.
        if (level->PlayerCar && !car) OnPlayerCarSet();
    }
}

void AddConstantForce::OnPlayerCarSet() {
    const LevelController* level = LevelController::Instance;
    CarController* player = level ? level->PlayerCar.Get() : nullptr;
    // An announcement of the car already served must not add a second component, which would
    // double the force.
    if (!player || player == car.Get()) return;
    engine::Rigidbody* body = player->RB.Get();
    car = player;
    // The component goes beside the body, which may sit on another object than the car.
    constantForce = (body ? body->gameObject() : player->gameObject()).AddComponent<engine::ConstantForce>();
    SetConstantCarForce();
}

void AddConstantForce::SetConstantCarForce() {
    if (engine::ConstantForce* added = constantForce.Get()) added->force = ConstantForce;
}
