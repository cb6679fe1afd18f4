/*
 * Caps cars by counting, per car, how many of its colliders are in the trigger. Entering raises
 * the count and sets the cap at the first collider; leaving lowers it and lifts the cap at the
 * last. A checkpoint clears counts and caps at once.
 */
#include "level_objects/SlowMaxSpeedZone.h"

#include "engine/physics/Collider.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"

void SlowMaxSpeedZone::Start() {
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

int SlowMaxSpeedZone::CollidersInside(const CarController* car) const {
    if (!car) return 0;
    for (const CarInZone& entry : cars_)
        if (entry.car.Get() == car) return entry.colliders;
    return 0;
}

void SlowMaxSpeedZone::OnTriggerEnter(engine::Collider& other) {
    CarController* car = LevelObjectCars::AnyCarBehind(other);
    if (!car) return;
    CarInZone* slot = nullptr;
    for (CarInZone& entry : cars_) {
        if (entry.car.Get() == car) {
            slot = &entry;
            break;
        }
        // The first free record is kept as a spare while the search goes on, since the car's own
        // record may come later.
        if (!slot && (!entry.car || entry.colliders == 0)) slot = &entry;
    }
    if (!slot || slot->car.Get() != car) {
        if (!slot) slot = &cars_.emplace_back();
        *slot = CarInZone{car, 0};
    }
    if (slot->colliders++ == 0) car->TemporaryOverrideMaxSpeed(true, ClampMaxSpeedKMH);
}

void SlowMaxSpeedZone::OnTriggerExit(engine::Collider& other) {
    CarController* car = LevelObjectCars::AnyCarBehind(other);
    if (!car) return;
    for (CarInZone& entry : cars_) {
        // After StopSlowing the count is 0 with the car perhaps still inside; its late exits are
        // skipped, so the count cannot go negative.
        if (entry.car.Get() != car || entry.colliders == 0) continue;
        if (--entry.colliders == 0) car->TemporaryOverrideMaxSpeed(false, 0);
        return;
    }
}

void SlowMaxSpeedZone::StopSlowing() {
    for (CarInZone& entry : cars_) {
        if (CarController* car = entry.car.Get(); car && entry.colliders > 0) car->TemporaryOverrideMaxSpeed(false, 0);
        entry.colliders = 0;
    }
}
