/*
 * Remembers the car that enters the trigger and forgets it when a collider with the car tag
 * leaves. The two public methods act on that remembered car, so they do nothing while none is
 * inside.
 */
#include "level_objects/SwingForce.h"

#include "core/Helpers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/LevelObjectTags.h"
#include "level_objects/ParentCarZone.h"
#include "vehicles/CarController.h"

void SwingForce::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    if (CarController* car = Helpers::GetCar(other)) carInside = car;
}

void SwingForce::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(LevelObjectTags::Car)) carInside = nullptr;
}

void SwingForce::Unparent() {
    engine::GameObject* holder = ParentingObject_optional.Get();
    if (ParentCarZone* zone = holder ? holder->GetComponent<ParentCarZone>() : nullptr) zone->ForceUnparent();
}

void SwingForce::AddForceToCar() {
    CarController* car = carInside.Get();
    if (!car) return;
    // The car is released from the carrying zone before the push, and this happens even when the
    // body or the direction is missing.
    Unparent();
    engine::Rigidbody* body = car->RB.Get();
    const engine::Transform* dir = forceThis.Get();
    // Acceleration mode ignores mass, so forceAmount pushes light and heavy cars alike.
    if (body && dir) body->AddForce(dir->Forward() * forceAmount, engine::ForceMode::Acceleration);
}

void SwingForce::UnparentTheCar() {
    if (carInside) Unparent();
}
