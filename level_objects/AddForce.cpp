/*
 * An entry that passes ShouldTrigger pushes the car and the listed bodies along one shared vector.
 * Two flags hold this back: isPlayerInside until an exit, hasGivenForce until a checkpoint. The
 * second one matters for the car's push alone.
 */
#include "level_objects/AddForce.h"

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"

bool AddForce::ShouldTrigger(const engine::Collider& collider) const {
    return Helpers::IsPlayerCar(collider) || (includeAIcars && Helpers::GetCar(collider));
}

void AddForce::Start() {
    isPlayerInside = false;
    if (!direction) LevelObjectCars::Refuse(gameObject(), "AddForce", "direction transform");
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void AddForce::OnTriggerEnter(engine::Collider& other) {
    // One flag serves all cars: while it is set, further entries, such as those of the same car's
    // other colliders, do nothing.
    if (!ShouldTrigger(other) || isPlayerInside) return;
    const engine::Transform* dir = direction.Get();
    if (!dir) return;
    isPlayerInside = true;
    const engine::Vector3 push = dir->Forward() * force;
    if (AddForceToPlayer && (!CanGiveForceOnlyOncePerCheckpoint || !hasGivenForce)) {
        // A collider with no car behind it (a replay ghost's) has no body to push.
        CarController* car = Helpers::GetCar(other);
        if (engine::Rigidbody* body = car ? car->RB.Get() : nullptr) {
            body->AddForce(push, engine::ForceMode::Acceleration);
            // Set after a real push, so an entry without a body does not use up the checkpoint's
            // one push.
            hasGivenForce = true;
        }
    }
    // Each body draws its own factor so the pieces spread: a force of 10 gives 8 to 12.
    for (const engine::Ref<engine::Rigidbody>& listed : AddForceTo)
        if (engine::Rigidbody* body = listed.Get())
            body->AddForce(push * engine::Random::Range(0.8f, 1.2f), engine::ForceMode::Acceleration);
}

void AddForce::OnTriggerExit(engine::Collider& other) {
    if (ShouldTrigger(other)) isPlayerInside = false;
}

void AddForce::OnCheckpoint() {
    isPlayerInside = false;
    hasGivenForce = false;
}
