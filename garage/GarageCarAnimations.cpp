/*
 * Drops a newly fitted part onto the garage car and pushes the car down as it lands.
 * SetCarPartAnimation records the resting place, lifts the part and restarts the timer; Step,
 * driven by Update, lowers it along DropHeightAt. PushCar runs once per drop, when the part comes
 * near or at the latest when the time is up.
 */
#include "garage/GarageCarAnimations.h"

#include <algorithm>

#include "engine/math/Easing.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"

void GarageCarAnimations::Describe(engine::Fields<GarageCarAnimations>& f) {
    f("EngineEasing", &GarageCarAnimations::EngineEasing);
    f("EngineAnimationDistance", &GarageCarAnimations::EngineAnimationDistance);
    f("EngineAnimationEasingDistance", &GarageCarAnimations::EngineAnimationEasingDistance);
    f("EngineAnimationTime", &GarageCarAnimations::EngineAnimationTime);
    f("EngineAnimationCarTiltAngle", &GarageCarAnimations::EngineAnimationCarTiltAngle);
    f("EngineAnimationCarTiltTime", &GarageCarAnimations::EngineAnimationCarTiltTime);
    f("EngineAnimationCarTiltStartPercentage", &GarageCarAnimations::EngineAnimationCarTiltStartPercentage);
    f("voima", &GarageCarAnimations::voima);
    f("ennakko", &GarageCarAnimations::ennakko);
}

void GarageCarAnimations::SetCarPartAnimation(CarController* carController, engine::Transform* partTransform, CarPart) {
    // A part still in the air goes back to rest before initLocalPos is overwritten; otherwise
    // fitting the same part again would record its raised position as its resting place.
    if (engine::Transform* previous = part.Get(); isAnimatingPart && previous) previous->SetLocalPosition(initLocalPos);
    car = carController;
    part = partTransform;
    isCarAnimationStarted = false;
    isAnimatingPart = partTransform != nullptr;
    currentAnimationType = AnimationType::Engine;
    partTimer = 0;
    if (!partTransform) return;
    // The world position guides the fall, while the local one is restored at the end so that the
    // part sits right even if the car has moved meanwhile.
    initPos = partTransform->Position();
    initLocalPos = partTransform->LocalPosition();
    partTransform->SetPosition(initPos + engine::Vector3::up() * EngineAnimationDistance);
    partTransform->gameObject().SetActive(true);
}

float GarageCarAnimations::DropHeightAt(float t) const {
    if (t >= EngineAnimationTime) return 0;
    const float u = t / EngineAnimationTime;
    // The share of the time spent falling at constant speed. With a distance of 2 and an easing
    // distance of 0.5 it is 0.75: the height goes evenly from 2 to 0.5, then the easing covers the
    // last 0.5 in the remaining quarter.
    const float c =
        EngineAnimationDistance > 0
            ? std::clamp((EngineAnimationDistance - EngineAnimationEasingDistance) / EngineAnimationDistance, 0.0f,
                         1.0f)
            : 0.0f;
    // A share close to 1 leaves almost no time to ease and would divide by nearly zero, so the
    // even fall then runs to the end.
    if (u > c && c < 0.99f) {
        const float value = engine::Easing::Evaluate(EngineEasing, (u - c) / (1 - c));
        return EngineAnimationEasingDistance * (1 - value);
    }
    return EngineAnimationDistance * (1 - u);
}

void GarageCarAnimations::Update() { Step(engine::Time::DeltaTime()); }

void GarageCarAnimations::Step(float dt) {
    if (!isAnimatingPart) return;
    partTimer += dt;
    engine::Transform* p = part.Get();
    // A part that has been destroyed ends the drop early, and the car still gets its push.
    if (partTimer >= EngineAnimationTime || !p) {
        isAnimatingPart = false;
        if (p) p->SetLocalPosition(initLocalPos);
        part = nullptr;
        // Catches a drop in which no frame had a height below ennakko, for instance after one long
        // frame.
        if (!isCarAnimationStarted) PushCar();
        return;
    }
    const float height = DropHeightAt(partTimer);
    p->SetPosition(initPos + engine::Vector3::up() * height);
    if (!isCarAnimationStarted && height < ennakko) PushCar();
}

void GarageCarAnimations::PushCar() {
    // Set before the car is looked up, so a car that is gone does not cause a new attempt on each
    // frame.
    isCarAnimationStarted = true;
    carTimer = 0;
    ++pushCount;
    CarController* c = car.Get();
    if (!c) return;
    c->ReleaseHold();
    // The push acts at the part's resting place, so a part away from the centre of mass tilts the
    // car as well as pressing it down.
    if (engine::Rigidbody* rb = c->RB.Get())
        rb->AddForceAtPosition(engine::Vector3::down() * voima, initPos, engine::ForceMode::VelocityChange);
}
