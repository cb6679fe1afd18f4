/*
 * Tilts a board by one angle, currentAngle, which SetAngle clamps and turns into the board's local
 * rotation. While the player is inside and the car touches something, Update pushes the angle to
 * one side; otherwise it eases the angle back to 0 and then rests. The trigger handlers and the
 * checkpoint reset set the flags that choose between the two.
 */
#include "level_objects/Seesaw.h"

#include "core/Helpers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "vehicles/CarController.h"

void Seesaw::Start() {
    if (engine::Transform* board = Board.Get()) origo = board->Position();
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { ResetValues(); });
}

CarController* Seesaw::Player() const {
    return LevelController::Instance ? LevelController::Instance->PlayerCar.Get() : nullptr;
}

void Seesaw::TriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    isPlayerInside = true;
    isInEquilibrium = false;
}

void Seesaw::TriggerExit(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) isPlayerInside = false;
}

void Seesaw::Update() {
    CarController* car = Player();
    const float dt = engine::Time::DeltaTime();
    if (isPlayerInside && car && (car->IsAnyWheelOnGround() || car->IsTouchingSomething())) {
        const engine::Vector3 at = car->transform().Position();
        const float d = engine::Vector3::Distance(origo, at);
        float sense = 1;
        const LevelPath* path = LevelPath::Instance;
        if (path && path->IsCurvedLevel()) {
            // On a curved level the side comes from direction: a car less than 90 degrees off its
            // LevelPathForward, seen from the pivot, gives -1.
            sense = engine::Vector3::Angle(at - origo, car->LevelPathForward()) < 90 ? -1.0f : 1.0f;
        } else if (path) {
            const engine::Vector3 goal = path->GoalPosition();
            // Elsewhere the side comes from distance: a car nearer the goal than the pivot is
            // gives -1.
            sense = engine::Vector3::Distance(origo, goal) > engine::Vector3::Distance(at, goal) ? -1.0f : 1.0f;
        }
        // With the car 4 from the pivot, RotatingSpeed 1, MassFactor 2 and a frame of 0.02 s, the
        // angle changes by 4 * 0.02 / 2 = 0.04 degrees.
        SetAngle(currentAngle + d * sense * RotatingSpeed * dt / MassFactor);
        return;
    }
    if (isInEquilibrium || !ShouldAimToEquilibrium) return;
    currentAngle = engine::Mathf::MoveTowards(currentAngle, 0, RotatingSpeed * dt);
    if (engine::Mathf::Abs(currentAngle) <= 0.001f) {
        currentAngle = 0;
        // Ends the levelling until an entry or a reset clears the flag.
        isInEquilibrium = true;
    }
    SetAngle(currentAngle);
}

void Seesaw::SetAngle(float angle) {
    currentAngle = engine::Mathf::Clamp(angle, -MaxAngle, MaxAngle);
    // AngleToRotate is multiplied, not normalised: (0, 0, 1) at 20 gives 20 degrees about z, while
    // (0, 0, 2) would give 40, whatever MaxAngle says.
    if (engine::Transform* board = Board.Get())
        board->SetLocalRotation(engine::Quaternion::Euler(AngleToRotate * currentAngle));
}

// Leaves currentAngle alone, so the board eases back through Update instead of snapping level.
void Seesaw::ResetValues() {
    isPlayerInside = false;
    isInEquilibrium = false;
}

void Seesaw::ForceResetValues() {
    if (engine::Transform* board = Board.Get()) origo = board->Position();
    ResetValues();
}
