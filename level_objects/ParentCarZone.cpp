/*
 * Picks up a car that enters the zone and carries it until it leaves or is let go. InsideCar is
 * the shared state: the enter handler sets it, the exit handler and ForceUnparent clear it, and
 * the physics step acts on it. UseNewImplementation selects the way of carrying in each of these
 * methods, and the two ways keep separate times for ignoring early entries.
 */
#include "level_objects/ParentCarZone.h"

#include <algorithm>

#include "core/Helpers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void ParentCarZone::Start() {
    thisTransform = &transform();
    _colliders.clear();
    gameObject().GetComponents(_colliders);
    overlaps_.reserve(64);
    thisTransform->ReserveChildren(4);  // the cars it carries at once
    // Gives the first physics step a true starting point; otherwise a followed car would be
    // shifted by the zone's whole distance from the origin.
    lastPos = thisTransform->Position();
}

bool ParentCarZone::CarIsChild(CarController& car) const { return car.RootObject().Parent() == &transform(); }

void ParentCarZone::OnTriggerEnter(engine::Collider& other) {
    const double now = engine::Time::GameTime();
    if (UseNewImplementation) {
        // While a car is held, further contacts change nothing, so several colliders of one car
        // count as a single entry.
        if (IsCarInside()) return;
        CarController* car = Helpers::GetCar(other);
        if (!car || now - lastIn < ReentryTime) return;
        lastIn = now;
        InsideCar = car;
        return;
    }
    CarController* car = Helpers::GetCar(other);
    if (!car || now < forceUnparentTime + ReentryTime) return;
    InsideCar = car;
    car->RootObject().SetParent(&transform(), true);
    car->SetParentOverrided(true);
    if (LevelController* level = LevelController::Instance) level->SetPlayerCarParentStatus(true);
}

void ParentCarZone::OnTriggerExit(engine::Collider& other) {
    CarController* car = Helpers::GetCar(other);
    if (!car) return;
    if (UseNewImplementation) {
        if (!IsCarInside()) return;
        InsideCar = nullptr;
        // Leaving restarts the wait as well: after an exit at 12.0 s, an entry at 12.6 s is
        // ignored and one at 13.0 s is taken.
        lastIn = engine::Time::GameTime();
        return;
    }
    // A car that has left is forgotten, so that the end push and a later
    // release touch only a car still carried.
    if (InsideCar.Get() == car) InsideCar = nullptr;
    Release(*car);
}

// The car's override is cleared only if the car still hangs under this zone, while the level's
// parent status is cleared either way.
void ParentCarZone::Release(CarController& car) {
    if (CarIsChild(car)) car.SetParentOverrided(false);
    if (LevelController* level = LevelController::Instance) level->SetPlayerCarParentStatus(false);
}

// Searches all layers and includes triggers, since the zone's own colliders act as triggers. The
// overlap list is a member so that its storage is reused between steps.
bool ParentCarZone::AnyOwnColliderNear(const engine::Vector3& at) {
    overlaps_.clear();
    engine::Physics::OverlapSphereNonAlloc(at, HoldRadius, overlaps_, engine::Physics::AllLayers,
                                           engine::QueryTriggerInteraction::Collide);
    for (engine::Collider* c : overlaps_)
        if (std::find(_colliders.begin(), _colliders.end(), c) != _colliders.end()) return true;
    return false;
}

void ParentCarZone::FixedUpdate() {
    const engine::Vector3 p = transform().Position();
    CarController* car = InsideCar.Get();
    if (UseNewImplementation) {
        if (car) car->RootObject().SetPosition(car->RootObject().Position() + (p - lastPos));
        // Updated even with no car inside, so that a car entering later is moved only by the
        // displacement since the last step. If the zone goes from x = 10 to 10.2, a car at 4 moves
        // to 4.2.
        lastPos = p;
        return;
    }
    if (car && CarIsChild(*car) && !AnyOwnColliderNear(car->transform().Position())) ForceUnparent();
}

void ParentCarZone::ForceUnparent() {
    const double now = engine::Time::GameTime();
    // Noted before the car is looked up, so in parenting mode a call on an empty zone also blocks
    // entries for ReentryTime.
    forceUnparentTime = now;
    CarController* car = InsideCar.Get();
    if (!car) return;
    InsideCar = nullptr;
    if (UseNewImplementation) {
        lastIn = now;
        return;
    }
    car->SetParentOverrided(false);
    if (LevelController* level = LevelController::Instance) level->SetPlayerCarParentStatus(false);
}
