/*
 * Runs a police car that waits until the player's car enters its trigger and then drives it every
 * physics step. OnTriggerEnter leads to Trigger, which reveals the car, gives it the player's
 * velocity and sets the police override; after that FixedUpdate picks the behaviour by copCarType.
 * The police car is resolved lazily through ThisCar, and the player's car comes from the level.
 * Ramming is a lasting state: SetRam enters it, UpdateRam steers, and ResetRam ends it.
 */
#include "vehicles/CopCar.h"

#include "core/GameState.h"
#include "core/Helpers.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CarController.h"
#include "vehicles/ICarLevel.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// Game time between two follow decisions, so the commands do not flip on every physics step.
constexpr float DecisionSeconds = 1.0f;
// In degrees; at or below this no steering torque is applied.
constexpr float SteerDeadAngle = 4.0f;
constexpr float SteerMaxAngle = 45.0f;
constexpr float SteerTorque = -5.0f;
constexpr float CatchUpFactor = 1.1f;

}  // namespace

void CopCar::Awake() { ThisCar(); }

CarController* CopCar::ThisCar() {
    if (CarController* known = thisCar.Get()) return known;
    // A spot under this object makes the car a few frames in: look until it is there.
    thisCar = gameObject().GetComponentInChildren<CarController>(true);
    if (CarController* found = thisCar.Get()) thisTransform = &found->transform();
    return thisCar.Get();
}

void CopCar::Start() {
    ICarLevel* level = ICarLevel::Instance;
    if (!level) return;
    // The player's car may exist before this object starts, in which case the event alone would
    // come too late.
    if (level->GetPlayerCar()) OnPlayerCarSet();
    Listen(level->PlayerCarSetEvent(), [this] { OnPlayerCarSet(); });
    Listen(level->CheckpointActivatedEvent(), [this] { OnCheckpoint(); });
}

void CopCar::OnPlayerCarSet() {
    playerCar = ICarLevel::Instance ? ICarLevel::Instance->GetPlayerCar() : nullptr;
    isPlayerCarSet = playerCar.Get() != nullptr;
}

// The collider can sit on a child of the car, so the controller is searched for up through the
// parents.
bool CopCar::IsPlayer(const engine::Collider& collider) {
    const CarController* car = collider.gameObject().GetComponentInParent<CarController>(true);
    return car && car->IsPlayer;
}

void CopCar::OnTriggerEnter(engine::Collider& other) {
    // Before its spot has made the car there is nothing to wake.
    if (isTriggered || !IsPlayer(other) || !ThisCar()) return;
    Trigger();
}

void CopCar::SetChildrenEnabled(bool enabled) {
    engine::Transform& t = transform();
    for (int i = t.ChildCount() - 1; i >= 0; --i) t.GetChild(i)->gameObject().SetActive(enabled);
}

void CopCar::Trigger() {
    CarController* car = ThisCar();
    if (!car) return;
    isTriggered = true;
    SetChildrenEnabled(true);
    // The car hid itself and its hinged body inside its own root.
    car->gameObject().SetActive(true);
    if (engine::GameObject* frame = car->wobblyFrame.Get()) frame->SetActive(true);
    const CarController* player = playerCar.Get();
    // Matching the player's velocity keeps the car from appearing at a standstill and being left
    // behind.
    if (player && player->RB) car->SetAiCarVelocity(player->RB->Velocity());
    car->SetCopCarOverrided(true);
}

// Progress is measured along x alone: the smaller x is behind.
bool CopCar::IsBehindTargetCar() {
    const CarController* car = ThisCar();
    const CarController* player = playerCar.Get();
    return car && player && car->Position().x < player->Position().x;
}

// The left side is the larger z, as seen when driving toward positive x.
bool CopCar::IsInTheLeftSide() {
    const CarController* car = ThisCar();
    const CarController* player = playerCar.Get();
    return car && player && car->Position().z > player->Position().z;
}

// Sideways distance does not count. With RamDistance 20 and the player at x 100, a police car at
// 81 is 19 behind and rams, while one at 80 does not yet. A police car ahead of the player gives a
// negative gap and passes too.
bool CopCar::CheckShouldRam() {
    const CarController* car = ThisCar();
    const CarController* player = playerCar.Get();
    return car && player && player->Position().x - car->Position().x < RamDistance;
}

void CopCar::FixedUpdate() {
    const CarController* car = ThisCar();
    // The driving methods use the police car, and SetRam the player's car, without a null check,
    // so this guard has to stay ahead of them.
    if (!isTriggered || !isPlayerCarSet || !playerCar || !car || !car->IsAlive) return;
    switch (copCarType) {
        case CopCarType::SpawnBehind:
            UpdateFollowCar();
            break;
        case CopCarType::Ram:
            UpdateRamCar();
            break;
        case CopCarType::Train:
            UpdateTrainCar();
            break;
    }
}

void CopCar::UpdateFollowCar() {
    CarController* car = ThisCar();
    const float now = static_cast<float>(engine::Time::GameTime());
    // The starting value of -1 lets the first decision through at once; after one at 10.0 s the
    // next comes once the time is past 11.0 s.
    if (lastTimeChangedMind >= 0 && now <= lastTimeChangedMind + DecisionSeconds) return;
    const bool behind = IsBehindTargetCar();
    car->SetAiCarCommands(behind, !behind);
    lastTimeChangedMind = now;
}

void CopCar::UpdateRamCar() {
    // Once begun, the ram goes on without testing the distance again.
    if (isRamming) {
        UpdateRam();
        return;
    }
    const bool key = AiCarBahaviour::DeveloperKeys && engine::Input::GetKey(engine::KeyCode::R);
    if (CheckShouldRam() || key) {
        SetRam();
    } else {
        DriveStraight();
    }
}

void CopCar::DriveStraight() {
    CarController* car = ThisCar();
    const CarController* player = playerCar.Get();
    engine::Rigidbody* rb = car->RB.Get();
    car->SetAiCarCommands(true, false);
    if (!rb || !player) return;
    const float dt = engine::Time::FixedDeltaTime();
    rb->AddForce(car->Forward() * (car->CurrentForce() * dt), engine::ForceMode::Acceleration);
    const float playerSpeed = player->Velocity().Magnitude();
    const Vector3 v = rb->Velocity();
    // Only raises the speed: with the player at 30, a police car at 25 is set to 33, while one at
    // 30 or more keeps its velocity.
    if (v.Magnitude() < playerSpeed) {
        // Moving nowhere yet: its heading is its direction of motion.
        const Vector3 along = v.SqrMagnitude() > 1e-8f ? v.Normalized() : car->Forward();
        rb->SetVelocity(along * (playerSpeed * CatchUpFactor));
    }
}

void CopCar::SetRam() {
    CarController* car = ThisCar();
    const CarController* player = playerCar.Get();
    isRamming = true;
    driftTransform = car->DriftCenterPoint;
    startedFromTheLeftSide = IsInTheLeftSide();
    // Speed and position are captured once. UpdateRam moves this point along x at that speed, so
    // the car aims where a steadily driving player would be, whatever the player does later.
    playerVelo = player->Velocity().Magnitude();
    simulatedPos = player->Position();
}

void CopCar::UpdateRam() {
    CarController* car = ThisCar();
    engine::Rigidbody* rb = car->RB.Get();
    if (!rb) return;
    const float dt = engine::Time::FixedDeltaTime();
    // Being on the other side from the start means the player's line was crossed. Aiming then
    // stops: the car pushes along its own heading with its tyres straight.
    const bool crossed = IsInTheLeftSide() != startedFromTheLeftSide;
    car->SetAiCarCommands(true, !crossed);
    Vector3 drive = car->Forward();
    float angle = 0;
    if (!crossed) {
        simulatedPos = simulatedPos + Vector3::right() * (playerVelo * dt);
        drive = (simulatedPos - car->Position()).Normalized();
        angle = Vector3::SignedAngle(drive, car->Forward(), Vector3::up());
        if (Mathf::Abs(angle) > SteerDeadAngle) {
            angle = Mathf::Clamp(angle, -SteerMaxAngle, SteerMaxAngle);
            // The angle runs from the wanted direction to the heading, so the negative factor
            // turns the car back toward its target. At 45 degrees and a 0.02 s step this gives 45
            // * 0.02 * -5 = -4.5.
            rb->AddTorque(Vector3::up() * (angle * dt * SteerTorque), engine::ForceMode::Acceleration);
        }
    }
    car->SetTireAngle(-angle);
    // Drops the sideways part of the velocity, so the car travels along its heading.
    rb->SetVelocity(Vector3::Project(rb->Velocity(), car->Forward()));
    rb->AddForce(drive * (car->CurrentForce() * dt), engine::ForceMode::Acceleration);
}

void CopCar::ResetRam() {
    CarController* car = ThisCar();
    // Cleared before the null check, so the ram state ends even when there is no car.
    isRamming = false;
    timer = 0;
    if (!car) return;
    car->SetCopCarOverrided(false);
    car->SetAiCarCommands(false, false);
    car->SetTireAngle(0);
    // Faces the car along positive x, the direction the distance tests treat as ahead.
    car->transform().SetRotation(engine::Quaternion::LookRotation(Vector3::right(), Vector3::up()));
}
