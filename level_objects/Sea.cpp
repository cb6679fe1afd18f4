/*
 * Passes a car that touches the trigger to Drown, unless it is already marked as drowned.
 */
#include "level_objects/Sea.h"

#include "engine/physics/Collider.h"
#include "level_objects/LevelObjectCars.h"

void Sea::OnTriggerEnter(engine::Collider& other) {
    CarController* car = LevelObjectCars::AnyCarBehind(other);
    if (car && !car->IsDrowned) car->Drown(dragOfSubstance, TouchKillsCar);
}
