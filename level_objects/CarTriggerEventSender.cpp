/*
 * Passes on just those trigger contacts that Helpers::IsPlayerCar accepts, entering to one
 * callback list and leaving to the other. No state is kept, so each accepted contact invokes its
 * list again.
 */
#include "level_objects/CarTriggerEventSender.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "level_objects/LevelObjectCars.h"

void CarTriggerEventSender::Describe(engine::Fields<CarTriggerEventSender>& f) {
    f("OntriggerEnterEvent", &CarTriggerEventSender::OntriggerEnterEvent);
    f("OntriggerExitEvent", &CarTriggerEventSender::OntriggerExitEvent);
}

void CarTriggerEventSender::OnTriggerEnter(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) OntriggerEnterEvent.Invoke();
}

void CarTriggerEventSender::OnTriggerExit(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) OntriggerExitEvent.Invoke();
}
