/*
 * Keeps the list of objects a car is touching and adds up the time it lies on its roof, killing it
 * through the CarController once that time passes the limit. Enter records a touch and may restart
 * the roof time, Stay adds to it, Exit drops the touch, and Update empties the list once no new
 * contact has come for TouchMemorySeconds. Enter and Stay do nothing without a living controller.
 */
#include "vehicles/CarCollisionHandler.h"

#include <algorithm>

#include "core/ILevelRun.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"
#include "vehicles/CarSoundController.h"

void CarCollisionHandler::Describe(engine::Fields<CarCollisionHandler>&) {}

void CarCollisionHandler::Awake() {
    car = GetComponentInParent<CarController>();
    // A handful of objects at once is the norm; growing past it is rare.
    touchingObjects.reserve(16);
}

bool CarCollisionHandler::IsLyingOnRoof() const {
    const CarController* c = car.Get();
    return c && transform().Up().y < -0.5f && !c->IsAnyWheelOnGround();
}

int CarCollisionHandler::RoofContacts(const engine::Collision& collision) {
    int count = 0;
    for (const engine::ContactPoint& contact : collision.contacts) {
        const engine::Collider* own = contact.thisCollider.Get();
        const engine::Collider* other = contact.otherCollider.Get();
        if (!own || !own->CompareTag("roof")) continue;
        if (other && other->gameObject().Layer() == RoofIgnoredLayer) continue;
        ++count;
    }
    return count;
}

void CarCollisionHandler::OnCollisionEnter(const engine::Collision& collision) {
    CarController* c = car.Get();
    if (!c || !c->IsAlive) return;
    timeSinceLastCollision = 0;
    // Landing on the roof anew starts its count again.
    if (IsLyingOnRoof() && RoofContacts(collision) > 0) {
        const double now = engine::Time::FixedTime();
        // Negative means no roof contact yet. With a memory of 0.1 s, a contact last seen at 2.00
        // and back at 2.06 keeps the time gathered so far; one back at 2.20 starts from zero.
        if (lastRoofContactTime < 0 || now - lastRoofContactTime > TouchMemorySeconds) timeOnTheRoof = 0;
        lastRoofContactTime = now;
    }
    if (c->IsOverrided) c->OnOverridedCollision();
    touchingObjects.push_back(collision.gameObject);
    PlayCrashSound(*c, collision);
}

void CarCollisionHandler::PlayCrashSound(const CarController& c, const engine::Collision& collision) {
    auto* sound = c.GetComponent<CarSoundController>();
    if (!sound) return;
    engine::Vector3 r = collision.relativeVelocity;
    // On all wheels only the vertical part counts: driving along a wall is no crash.
    if (!c.IsAnyWheelOnAir()) {
        const engine::Vector3 up = c.Up();
        r = up * engine::Vector3::Dot(r, up);
    }
    const float hit = r.Magnitude();
    if (hit <= CrashSoundSpeed) return;
    const float top = ILevelRun::Instance ? ILevelRun::Instance->MaxSpeed() / 3.6f : 0.0f;
    // The level's top speed gives the full 0.5: at 180 km/h top is 50 m/s, and a 40 m/s hit gives
    // 0.4. Without a level top is 0, the comparison fails and nothing is divided by it.
    sound->PlayCarCrashSound(hit < top ? 0.5f * hit / top : 0.5f);
}

void CarCollisionHandler::OnCollisionStay(const engine::Collision& collision) {
    CarController* c = car.Get();
    if (!c || !c->IsAlive || !IsLyingOnRoof()) return;
    const float dt = engine::Time::FixedDeltaTime();
    // Each roof contact counts on its own: a car flat on its roof gives up sooner.
    const int contacts = RoofContacts(collision);
    if (contacts > 0) lastRoofContactTime = engine::Time::FixedTime();
    for (int i = 0; i < contacts; ++i) {
        timeOnTheRoof += dt;
        // At a 0.02 s step two roof contacts add 0.04 s a step, so the default 0.75 s is passed in
        // 19 steps instead of 38.
        if (timeOnTheRoof > roofTimeLimit) {
            c->SetDead(FailReason::Crash);
            return;
        }
    }
}

void CarCollisionHandler::OnCollisionExit(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject.Get();
    auto it = std::find_if(touchingObjects.begin(), touchingObjects.end(),
                           [other](const engine::Ref<engine::GameObject>& r) { return r.Get() == other; });
    if (it != touchingObjects.end()) touchingObjects.erase(it);
}

void CarCollisionHandler::Update() {
    timeSinceLastCollision += engine::Time::DeltaTime();
    if (timeSinceLastCollision > TouchMemorySeconds) touchingObjects.clear();
}
