/*
 * Entry picks the car and starts the pedal hint, but FixedUpdate waits until the car has left the
 * ground before it plans the turn. It then fixes start, middle and target rotations once and sets
 * the car's rotation from them by elapsed time. Finish ends the turn on time-out, landing, a held
 * flip button, a lost car or an exit, and blocks the zone until a checkpoint resets it.
 */
#include "level_objects/CarAutoRotatorZone.h"

#include "core/Helpers.h"
#include "core/MyLog.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/IPedalHints.h"
#include "vehicles/CarController.h"

namespace {
bool Touching(const CarController& c) { return c.IsAnyWheelOnGround() || c.IsTouchingSomething(); }
bool FlipHeld(const CarController& c) { return c.IsFlipBackwardDown() || c.IsFlipForwardDown(); }
}  // namespace

void CarAutoRotatorZone::Start() {
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckoint(); });
}

float CarAutoRotatorZone::CurrentAngle() const {
    const CarController* c = car.Get();
    if (!c) return 0;
    return engine::Vector3::SignedAngle(c->Forward(), c->LevelPathForward(), c->Right());
}

void CarAutoRotatorZone::OnTriggerEnter(engine::Collider& other) {
    if (isRotatingCar || hasFinished || !Helpers::IsAnyCar(other)) return;
    // A collider with no car behind it (a replay ghost's) has nothing to turn.
    CarController* entering = Helpers::GetCar(other);
    if (!entering) return;
    car = entering;
    // The zone is not used up here: hasFinished stays false, so a later entry can still start the
    // turn.
    if (FlipHeld(*entering)) return;
    isRotatingCar = true;
    if (IPedalHints* hints = IPedalHints::Instance)
        hints->StartRotationPedalAttentionAnimation(encouragedPedalIsBackwardPedal);
}

void CarAutoRotatorZone::OnTriggerExit(engine::Collider& other) {
    if (isRotatingCar && Helpers::IsAnyCar(other)) Finish();
}

void CarAutoRotatorZone::FixedUpdate() {
    if (!isRotatingCar) return;
    CarController* c = car.Get();
    // A car that is gone (a revive replaced it) is let go, as is one the player flips himself.
    if (!c || FlipHeld(*c)) {
        Finish();
        return;
    }
    if (!hasLifted) {
        if (Touching(*c)) return;
        hasLifted = true;
        // Any spin left over from the jump would work against the rotations set below.
        if (engine::Rigidbody* body = c->RB.Get()) body->SetAngularVelocity(engine::Vector3::zero());
        startRotation = c->transform().Rotation();
        // Turning by this amount about the negated right axis brings CurrentAngle to TargetAngle:
        // from 10 degrees to a target of -30 the turn is -40, with the middle at -20.
        const float turn = TargetAngle - CurrentAngle();
        const engine::Vector3 axis = -c->Right();
        // Interpolation takes the shorter way round, so a single step of 270 degrees would go 90
        // the other way; two halves of 135 keep the intended direction.
        midRotation = engine::Quaternion::AngleAxis(turn * 0.5f, axis) * startRotation;
        targetRotation = engine::Quaternion::AngleAxis(turn, axis) * startRotation;
        // The tagged form: the markers build no text in a running level.
        MyLog::Info("startRotation", startRotation.EulerAngles());
        MyLog::Info("targetRotation", targetRotation.EulerAngles());
    }
    if (timer > LandingGrace && Touching(*c)) {
        Finish();
        return;
    }
    timer += engine::Time::FixedDeltaTime();
    if (timer >= TimeToReachTheTargetAngle) {
        timer = TimeToReachTheTargetAngle;
        // No return here: the last step still sets the car exactly to the target rotation below.
        Finish();
    }
    const float s = timer / TimeToReachTheTargetAngle;
    // Starts fast and slows towards the end: at half the time a is 0.75, which is halfway from the
    // middle to the target.
    const float a = 2 * s - s * s;
    const engine::Quaternion r = a < 0.5f ? engine::Quaternion::Lerp(startRotation, midRotation, 2 * a)
                                          : engine::Quaternion::Lerp(midRotation, targetRotation, 2 * a - 1);
    c->transform().SetRotation(r);
}

void CarAutoRotatorZone::Finish() {
    isRotatingCar = false;
    hasFinished = true;
    if (IPedalHints* hints = IPedalHints::Instance) hints->StopPedalAnimations();
}

void CarAutoRotatorZone::OnCheckoint() {
    isRotatingCar = hasFinished = hasLifted = false;
    timer = 0;
    if (IPedalHints* hints = IPedalHints::Instance) hints->StopPedalAnimations();
}
