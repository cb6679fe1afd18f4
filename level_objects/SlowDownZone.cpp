/*
 * Slows cars that enter a trigger to a set speed or to a share of their entry speed, at once or
 * over SlowDownTime. An entry gives the car a record in cars_, counts its colliders and calls
 * Begin; FixedUpdate carries the slowing on and releases cars found outside the bounds, and the
 * last collider's exit lifts the speed limit. A checkpoint clears the records and the flag that
 * allows one activation per checkpoint.
 */
#include "level_objects/SlowDownZone.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"

namespace {
// Metres a second times this gives km/h: 10 m/s is 36 km/h.
constexpr float KmhPerMs = 3.6f;
}

void SlowDownZone::Awake() { cars_.reserve(4); }

void SlowDownZone::Start() {
    ownCollider_ = GetComponent<engine::Collider>();
    if (!ownCollider_) LevelObjectCars::Refuse(gameObject(), "SlowDownZone", "collider");
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

const SlowDownZone::CarInZone* SlowDownZone::Find(const CarController* car) const {
    // Null has to be turned away first: a record whose car was destroyed also yields null and
    // would match.
    if (!car) return nullptr;
    for (const CarInZone& entry : cars_)
        if (entry.car.Get() == car) return &entry;
    return nullptr;
}

bool SlowDownZone::IsInside(const CarController* car) const {
    const CarInZone* entry = Find(car);
    return entry && entry->isInside;
}

// Returns the car's own record, else the first reusable one, else a new one. The scan runs on past
// a free record because the car's own may come later. The pointer holds only until cars_ grows.
SlowDownZone::CarInZone* SlowDownZone::Slot(CarController* car) {
    CarInZone* free = nullptr;
    for (CarInZone& entry : cars_) {
        if (entry.car.Get() == car) return &entry;
        // A destroyed car's record, or one the zone is done with, is reused.
        if (!free && (!entry.car || (!entry.isInside && !entry.isSlowing && entry.colliders == 0))) free = &entry;
    }
    if (!free) free = &cars_.emplace_back();
    *free = CarInZone{};
    free->car = car;
    return free;
}

void SlowDownZone::OnTriggerEnter(engine::Collider& other) {
    CarController* car = LevelObjectCars::AnyCarBehind(other);
    if (!car) return;
    CarInZone& entry = *Slot(car);
    // The car's further colliders change nothing: it is braked once per entry.
    if (entry.colliders++ > 0) return;
    if (activatedThisCp && CanActivateOnlyOncePerCP) return;
    Begin(entry, *car);
}

void SlowDownZone::Begin(CarInZone& entry, CarController& car) {
    engine::Rigidbody* body = car.RB.Get();
    if (!body) return;
    const float speed = body->Velocity().Magnitude();
    // Kept in m/s: a clamp of 72 km/h gives 20, and a Percentage of 0.5 at 30 m/s gives 15.
    entry.targetSpeed = Type == SlowDownType::ClampSpeed ? ClampMaxSpeedKMH / KmhPerMs : Percentage * speed;
    entry.isInside = true;
    // With no slowing time the car is braked at once below, and FixedUpdate never divides by zero.
    entry.isSlowing = SlowDownTime > 0;
    activatedThisCp = true;
    if (entry.isSlowing) {
        entry.startSpeed = speed;
        entry.timer = 0;
        return;
    }
    car.TemporaryOverrideMaxSpeed(true, entry.targetSpeed * KmhPerMs);
    body->SetVelocity(body->Velocity().Normalized() * entry.targetSpeed);
}

void SlowDownZone::FixedUpdate() {
    const engine::Collider* own = ownCollider_.Get();
    for (CarInZone& entry : cars_) {
        CarController* car = entry.car.Get();
        if (!car) continue;
        if (entry.isSlowing) {
            entry.timer += engine::Time::FixedDeltaTime();
            // Going from 30 to 10 m/s over 2 s, a is 0.25 after 0.5 s and the speed is 30 - 20 *
            // 0.25 = 25.
            float a = entry.timer / SlowDownTime;
            if (a >= 1) {
                entry.isSlowing = false;
                // The limit starts when the slowing ends, and only for a car still inside; one
                // that left meanwhile is slowed to the end but gets no limit.
                car->TemporaryOverrideMaxSpeed(entry.isInside, entry.targetSpeed * KmhPerMs);
                a = 1;
            }
            // Only the length of the velocity is set; its direction stays the car's own, so
            // steering still works during the slowing.
            if (engine::Rigidbody* body = car->RB.Get())
                body->SetVelocity(body->Velocity().Normalized() *
                                  (entry.startSpeed + (entry.targetSpeed - entry.startSpeed) * a));
        }
        // A car that left without an exit (carried off, revived elsewhere) is let go.
        if (entry.isInside && own && !own->bounds().Contains(car->transform().Position())) StopSlowing(car);
    }
}

void SlowDownZone::OnTriggerExit(engine::Collider& other) {
    CarController* car = LevelObjectCars::AnyCarBehind(other);
    if (!car) return;
    for (CarInZone& entry : cars_) {
        if (entry.car.Get() != car) continue;
        // A checkpoint zeroes the count while colliders may still be inside, so their later exits
        // must not take it below zero.
        if (entry.colliders > 0) --entry.colliders;
        if (entry.colliders == 0) StopSlowing(car);
        return;
    }
}

// Lifts the limit but leaves isSlowing and the collider count as they are, so a slowing under way
// runs to its end.
void SlowDownZone::StopSlowing(CarController* car) {
    for (CarInZone& entry : cars_) {
        if (entry.car.Get() != car || !car) continue;
        entry.isInside = false;
        car->TemporaryOverrideMaxSpeed(false, 0);
        return;
    }
}

// Emptied records can be reused by Slot, and clearing activatedThisCp lets the next entry brake
// again.
void SlowDownZone::OnCheckpoint() {
    for (CarInZone& entry : cars_) {
        entry.isSlowing = false;
        entry.isInside = false;
        entry.colliders = 0;
    }
    activatedThisCp = false;
}
