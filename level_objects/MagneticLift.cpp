/*
 * Holds the player's car by force while isIn is set. Trigger entry and exit switch isIn and the
 * electric effect, FixedUpdate applies the pull, and DropCar ends the hold from the scene. The
 * flags set by a drop last until the checkpoint event wired in Start clears them.
 */
#include "level_objects/MagneticLift.h"

#include "core/Helpers.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/ParentCarZone.h"
#include "vehicles/CarController.h"

namespace {
CarController* PlayerCar() { return LevelController::Instance ? LevelController::Instance->PlayerCar.Get() : nullptr; }
}  // namespace

void MagneticLift::Describe(engine::Fields<MagneticLift>& f) {
    f("SuckingForce", &MagneticLift::SuckingForce)("SlowCarForce", &MagneticLift::SlowCarForce);
    f("CanHappenOnlyOncePerCheckpoint", &MagneticLift::CanHappenOnlyOncePerCheckpoint);
    f("SpitsCarOut", &MagneticLift::SpitsCarOut)("SpitForce", &MagneticLift::SpitForce);
    f("MagnetCarZone", &MagneticLift::MagnetCarZone)("electricityEffect", &MagneticLift::electricityEffect);
    f("SpitDirection", &MagneticLift::SpitDirection);
    f.Method("DropCar", &MagneticLift::DropCar);
}

void MagneticLift::Start() {
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

bool MagneticLift::IsItTooSoon() const { return engine::Time::GameTime() < tooSoonTime; }

void MagneticLift::ShowEffect(bool shown) {
    if (engine::GameObject* effect = electricityEffect.Get()) effect->SetActive(shown);
}

void MagneticLift::OnTriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other) || IsItTooSoon()) return;
    // A refused entry is not remembered; the car has to enter the trigger again to be caught.
    if (AlreadyUsedThisCheckpoint && CanHappenOnlyOncePerCheckpoint) return;
    isIn = true;
    ShowEffect(true);
}

void MagneticLift::OnTriggerExit(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    isIn = false;
    ShowEffect(false);
}

void MagneticLift::FixedUpdate() {
    if (!isIn) return;
    CarController* car = PlayerCar();
    engine::Rigidbody* body = car ? car->RB.Get() : nullptr;
    if (!body) {
        // The held car is gone (a revive replaced it): the magnet lets go.
        isIn = false;
        ShowEffect(false);
        return;
    }
    const engine::Vector3 dir = (transform().Position() - car->transform().Position()).Normalized();
    body->AddForce(dir * SuckingForce, engine::ForceMode::Force);
    const engine::Vector3 v = car->Velocity();
    // Taking out the part of v along dir leaves the sideways motion, so the pull itself is not
    // braked. With dir (0,1,0) and v (3,4,0), across is (3,0,0).
    const engine::Vector3 across = v - dir * engine::Vector3::Dot(v, dir);
    // The damping takes at most the whole sideways motion in a step, never turns it round.
    const float share = engine::Mathf::Clamp01(SlowCarForce * engine::Time::FixedDeltaTime());
    // At SlowCarForce 100 and a step of 0.02 s the product is 2, clamped to 1, so all sideways
    // motion goes in one step.
    body->SetVelocity(body->Velocity() - across * share);
}

void MagneticLift::DropCar() {
    if (!isIn) return;
    CarController* car = PlayerCar();
    engine::Rigidbody* body = car ? car->RB.Get() : nullptr;
    // alreadySpit stays set until the next checkpoint, so later drops release the car without a
    // push.
    if (SpitsCarOut && !alreadySpit && body) {
        alreadySpit = true;
        const engine::Transform* aim = SpitDirection.Get();
        // Without an aim the push runs from the magnet towards the car, as the minus sign turns
        // the pull direction round.
        const engine::Vector3 push =
            aim ? aim->Forward() * SpitForce
                : (transform().Position() - car->transform().Position()).Normalized() * -SpitForce;
        body->AddForce(push, engine::ForceMode::Acceleration);
    }
    if (ParentCarZone* zone = MagnetCarZone.Get()) zone->ForceUnparent();
    isIn = false;
    AlreadyUsedThisCheckpoint = true;
    // A drop at game time 10 makes IsItTooSoon true until 10.5, which keeps the magnet from
    // catching the car again at once.
    tooSoonTime = engine::Time::GameTime() + DropBlockTime;
}

void MagneticLift::OnCheckpoint() {
    isIn = false;
    AlreadyUsedThisCheckpoint = false;
    alreadySpit = false;
}
