/*
 * The player's car entering gives the object a body; its exit only starts a wait, during which
 * Update watches the speed and removes the body after a long enough rest. The flag
 * shouldDestroyRigidbody marks that wait, and lastMovingTime is the moment the rest is counted
 * from. A checkpoint restores the starting pose, then decides afresh from the car's position
 * whether a body is needed.
 */
#include "level_objects/AddTemporaryRigidbody.h"

#include <vector>

#include "core/Helpers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void AddTemporaryRigidbody::Start() {
    initialPosition = transform().Position();
    initialRotation = transform().Rotation();
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckPoint(); });
    // Room for the body it takes while the level runs: taking it allocates nothing.
    if (!gameObject().GetComponent<engine::Rigidbody>()) {
        // Both reservations are for the case where AddBody has to create the body; the collider
        // count includes inactive children.
        gameObject().ReserveComponents(1);
        std::vector<engine::Collider*> colliders;
        gameObject().GetComponentsInChildren(colliders, true);
        engine::Physics::ReserveBody(gameObject(), 0, static_cast<int>(colliders.size()));
    }
}

void AddTemporaryRigidbody::OnTriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    AddBody();
    // Coming back during the wait calls off the removal.
    shouldDestroyRigidbody = false;
}

void AddTemporaryRigidbody::OnTriggerExit(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) SetShouldDestroy();
}

void AddTemporaryRigidbody::SetShouldDestroy() {
    shouldDestroyRigidbody = true;
    // The rest is counted from the exit at the earliest, so a body that already lay still is kept
    // for another RestTime.
    lastMovingTime = engine::Time::GameTime();
}

void AddTemporaryRigidbody::AddBody() {
    // While the body from an earlier entry is still there, a new entry neither adds another nor
    // applies ForceOnTrigger again.
    if (rigidbody) return;
    engine::Rigidbody* body = gameObject().AddComponent<engine::Rigidbody>();
    body->mass = Mass;
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    if (AddForceOnTrigger) body->AddForce(ForceOnTrigger, engine::ForceMode::Force);
    rigidbody = body;
    doesCurrentlyHaveRigidbody = true;
}

void AddTemporaryRigidbody::RemoveBody() {
    if (engine::Rigidbody* body = rigidbody.Get()) engine::World::Current().DestroyImmediate(body);
    rigidbody = nullptr;
    doesCurrentlyHaveRigidbody = false;
    shouldDestroyRigidbody = false;
}

void AddTemporaryRigidbody::Update() {
    if (!shouldDestroyRigidbody) return;
    engine::Rigidbody* body = rigidbody.Get();
    // SetShouldDestroy can be called by name when there is no body; the wait then ends here.
    if (!body) {
        shouldDestroyRigidbody = false;
        return;
    }
    const double now = engine::Time::GameTime();
    // Exactly RestSpeed counts as resting. A body last seen faster at 12.0 s is removed in the
    // first frame later than 13.0 s; any faster moment before that restarts the count.
    if (body->Velocity().Magnitude() > RestSpeed) {
        lastMovingTime = now;
    } else if (now - lastMovingTime > RestTime) {
        RemoveBody();
    }
}

void AddTemporaryRigidbody::OnCheckPoint() {
    engine::BoxCollider* box = nullptr;
    std::vector<engine::BoxCollider*> boxes;
    gameObject().GetComponents(boxes);
    for (engine::BoxCollider* b : boxes)
        if (b->isTrigger) {
            box = b;
            break;
        }
    // Back in place before its box is asked where the car is.
    if (engine::Rigidbody* body = rigidbody.Get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    transform().SetPositionAndRotation(initialPosition, initialRotation);
    const CarController* car = LevelController::Instance ? LevelController::Instance->PlayerCar.Get() : nullptr;
    // Without a trigger box or a player car the body is removed.
    if (box && car && box->bounds().Contains(car->transform().Position())) {
        shouldDestroyRigidbody = false;
        AddBody();
    } else {
        RemoveBody();
    }
}
