/*
 * Runs a catapult as a state machine driven by trigger contacts and animation events. A slow car
 * moves it from Idle to Countdown; the countdown's last event attaches the car to the platform and
 * sets Launched; the launch event detaches the car and throws it. A checkpoint drops the held car
 * and returns to Idle.
 */
#include "level_objects/ThrowingPlatform.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void ThrowingPlatform::Describe(engine::Fields<ThrowingPlatform>& f) {
    f("Target", &ThrowingPlatform::Target)("Platform", &ThrowingPlatform::Platform);
    f("SpeedLimitOnCountdown", &ThrowingPlatform::SpeedLimitOnCountdown);
    f("ExtraForceFactor", &ThrowingPlatform::ExtraForceFactor);
    f.Method("OnCountdownAnimationFinished", &ThrowingPlatform::OnCountdownAnimationFinished);
    f.Method("OnLauncAnimationLaunchFrameReached", &ThrowingPlatform::OnLauncAnimationLaunchFrameReached);
}

void ThrowingPlatform::Start() {
    animator = GetComponent<engine::Animator>();
    if (engine::Transform* platform = Platform.Get()) platform->ReserveChildren(1);  // the launched car
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckPoint(); });
}

CarController* ThrowingPlatform::GetCarController(const engine::Collider& collider) {
    return collider.GetComponentInParent<CarController>(true);
}

// Both animation events go through this check, because the car may have died or gone since the
// contact that stored it.
CarController* ThrowingPlatform::LivingCar() const {
    CarController* car = carController.Get();
    return car && car->IsAlive ? car : nullptr;
}

void ThrowingPlatform::Trigger(const char* name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void ThrowingPlatform::StartCountdown() {
    status = Status::Countdown;
    Trigger("countdown");
}

void ThrowingPlatform::SetIdle() {
    status = Status::Idle;
    Trigger("idle");
}

void ThrowingPlatform::OnTriggerStay(engine::Collider& other) {
    // Once launched, contacts no longer change the held car or restart the countdown.
    if (status == Status::Launched) return;
    CarController* car = GetCarController(other);
    if (!car) return;
    carController = car;
    const engine::Rigidbody* body = car->RB.Get();
    const float speed = body ? body->Velocity().Magnitude() : 0.0f;
    // With the limit at 2, a speed of 1.9 starts the countdown, while exactly 2 or more cancels
    // one that is running.
    if (speed < SpeedLimitOnCountdown) {
        if (status == Status::Idle) StartCountdown();
    } else if (status == Status::Countdown) {
        SetIdle();
    }
}

void ThrowingPlatform::OnTriggerExit(engine::Collider& other) {
    if (status == Status::Launched) SetIdle();
    if (GetCarController(other)) status = Status::Idle;
}

void ThrowingPlatform::OnCountdownAnimationFinished() {
    CarController* car = LivingCar();
    engine::Transform* platform = Platform.Get();
    if (!car) return;
    if (platform) {
        // Must be read before SetParent replaces it, since the launch frame hands the car back to
        // this parent.
        carParent_ = car->transform().Parent();
        car->transform().SetParent(platform, true);
    }
    status = Status::Launched;
    Trigger("launch");
}

void ThrowingPlatform::OnLauncAnimationLaunchFrameReached() {
    CarController* car = LivingCar();
    if (!car) return;
    // Back under its own root (which a revive destroys with the car), not left at the top of the level.
    if (Platform && car->transform().Parent() == Platform.Get()) car->transform().SetParent(carParent_.Get(), true);
    engine::Rigidbody* body = car->RB.Get();
    const engine::Transform* aim = Target.Get();
    // The push grows with distance and ignores mass: a target 30 m away with factor 0.5 adds 15
    // m/s towards it.
    if (body && aim)
        body->AddForce((aim->Position() - body->Position()) * ExtraForceFactor, engine::ForceMode::VelocityChange);
}

void ThrowingPlatform::OnCheckPoint() {
    // The revived car is a new one: the old one is forgotten and the catapult waits again.
    carController = nullptr;
    carParent_ = nullptr;
    // When already idle, the animator is not sent another idle trigger.
    if (status != Status::Idle) SetIdle();
}
