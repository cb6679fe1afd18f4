/*
 * Contacts keep track of whether the player's car is inside and which body it has, and Update
 * pushes that body along Direction's forward axis.
 */
#include "level_objects/Fan.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/LevelObjectCars.h"

void Fan::Start() {
    if (!Direction) LevelObjectCars::Refuse(gameObject(), "Fan", "direction transform");
}

void Fan::OnTriggerEnter(engine::Collider& other) {
    CarController* car = LevelObjectCars::PlayerCarBehind(other);
    if (!car) return;
    isPlayerIn = true;
    rb = car->RB.Get();
}

void Fan::OnTriggerExit(engine::Collider& other) {
    // The body reference is kept on exit, since isPlayerIn alone stops the push and the next entry
    // replaces it.
    if (Helpers::IsPlayerCar(other)) isPlayerIn = false;
}

void Fan::Update() {
    if (!isPlayerIn) return;
    engine::Rigidbody* body = rb.Get();
    const engine::Transform* dir = Direction.Get();
    if (!body || !dir) return;
    body->AddForce(dir->Forward() * (Force * engine::Time::DeltaTime()), engine::ForceMode::Acceleration);
}
