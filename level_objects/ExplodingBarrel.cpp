/*
 * Reacts once to a car's touch, then waits for a checkpoint. OnTriggerEnter picks the car by
 * explodeOnEnemies, passes the contact to the parent prop, throws and kills the car and hides the
 * mesh; amIhit blocks further contacts until OnCheckpoint clears it and shows the mesh again.
 */
#include "level_objects/ExplodingBarrel.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/FreeObject.h"
#include "level_objects/LevelObjectCars.h"

void ExplodingBarrel::Describe(engine::Fields<ExplodingBarrel>& f) {
    f("force", &ExplodingBarrel::force)("forceDirection", &ExplodingBarrel::forceDirection);
    f("explodeOnEnemies", &ExplodingBarrel::explodeOnEnemies);
    f.Method("SetVisible", &ExplodingBarrel::SetVisible);
}

void ExplodingBarrel::Start() {
    // A renderer set earlier is kept; with none found either, SetVisible does nothing.
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ExplodingBarrel::SetVisible(bool visible) {
    if (engine::MeshRenderer* r = meshRenderer.Get()) r->enabled = visible;
}

void ExplodingBarrel::OnTriggerEnter(engine::Collider& other) {
    if (amIhit) return;
    CarController* car =
        explodeOnEnemies ? LevelObjectCars::AnyCarBehind(other) : LevelObjectCars::PlayerCarBehind(other);
    // A collider that passes the test with no car behind it (a replay
    // ghost's) has nothing to kill: the barrel stays armed.
    if (!car) return;
    amIhit = true;
    // Only the direct parent is searched for a prop; without one the car is still thrown and
    // killed.
    if (engine::Transform* parent = transform().Parent()) {
        if (FreeObject* prop = parent->gameObject().GetComponent<FreeObject>()) prop->ForwardedTriggerEnter(other);
    }
    // The direction is not normalised, so its length scales the push: (0, 2, 0) with force 1000
    // gives an acceleration of 2000.
    if (engine::Rigidbody* rb = car->RB.Get()) rb->AddForce(forceDirection * force, engine::ForceMode::Acceleration);
    car->SetDead(FailReason::Crash);
    SetVisible(false);
}

void ExplodingBarrel::OnCheckpoint() {
    amIhit = false;
    SetVisible(true);
}
