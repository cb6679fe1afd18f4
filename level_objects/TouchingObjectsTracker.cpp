/*
 * Keeps a list of the objects inside the trigger, added on enter and removed on exit, and searches
 * it on request for the player's car. The search also drops entries whose object no longer exists.
 */
#include "level_objects/TouchingObjectsTracker.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "level_objects/LevelObjectCars.h"

void TouchingObjectsTracker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = &other.gameObject();
    // An object with several colliders is listed once.
    for (const auto& entry : TouchingObjects)
        if (entry.Get() == o) return;
    TouchingObjects.emplace_back(o);
}

void TouchingObjectsTracker::OnTriggerExit(engine::Collider& other) {
    const engine::GameObject* o = &other.gameObject();
    for (std::size_t i = 0; i < TouchingObjects.size(); ++i) {
        if (TouchingObjects[i].Get() == o) {
            TouchingObjects.erase(TouchingObjects.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

CarController* TouchingObjectsTracker::TouchingPlayerCar() {
    // Walking from the back makes erasing harmless to the loop: the entries that shift down have
    // already been visited.
    for (std::size_t i = TouchingObjects.size(); i-- > 0;) {
        engine::GameObject* o = TouchingObjects[i].Get();
        if (!o) {
            TouchingObjects.erase(TouchingObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Collider* first = o->GetComponent<engine::Collider>();
        if (first && Helpers::IsPlayerCar(first)) {
            if (CarController* car = Helpers::GetCar(*first)) return car;
        }
    }
    return nullptr;
}
