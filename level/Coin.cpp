/*
 * Spins a coin every frame and, once it is triggered, lifts it until it hides itself. A touch by
 * the player's car and TriggerFromOutside both set haveIBeenTriggered, which starts the rise in
 * Update, but only the touch counts the coin and plays the sound. ResetCoin undoes either one and
 * relies on the position SetUp recorded.
 */
#include "level/Coin.h"

#include "core/SoundController.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void Coin::SetUp() {
    if (engine::Camera* camera = engine::Camera::main()) cameraTransform_ = &camera->transform();
    originalPosition = transform().Position();
    isStarted = true;
}

void Coin::Start() {
    if (!isStarted) SetUp();
}

void Coin::FaceCamera() {
    if (engine::Transform* camera = cameraTransform_.Get())
        transform().LookAt(camera->Position(), engine::Vector3::up());
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    // The car's own component, not the zone lookup: only the player's car
    // collects, and a car's further colliders find the coin already taken.
    const CarController* car = other.gameObject().GetComponentInParent<CarController>();
    if (!car || !car->IsPlayer || haveIBeenTriggered) return;
    haveIBeenTriggered = true;
    FaceCamera();
    if (engine::GameObject* quad = Quad.Get()) quad->SetActive(true);
    DoCoinStuff();
}

void Coin::DoCoinStuff() {
    if (LevelController* level = LevelController::Instance) level->SetCoinCollected();
    if (SoundController* sound = SoundController::Instance) sound->PlayCoinSound(false);
}

void Coin::Update() {
    // Transform::Rotate about the world axes, with the turn kept: compared by bits, as a changed angle
    // must give the turn Rotate would.
    const engine::Vector3 angles(xAngle, yAngle, zAngle);
    // The flag forces the first computation; without it, angles equal to the initial turnAngles_
    // would use a turn_ that was never worked out.
    if (!turnKept_ || !engine::SameBits(angles, turnAngles_)) {
        turnAngles_ = angles;
        turn_ = engine::Quaternion::Euler(angles);
        turnKept_ = true;
    }
    // The turn goes on the left to act about the world axes; swapped, it would act about the
    // coin's own.
    transform().SetRotation(turn_ * transform().Rotation());
    if (!haveIBeenTriggered) return;
    engine::Vector3 p = transform().Position();
    p.y += speedUpY * engine::Time::DeltaTime() * 30.0f;
    transform().SetPosition(p);
    // Added per frame, not per second: from 1, the 27th step gives 5.05, which passes 5 and hides
    // the coin.
    speedUpY += 0.15f;
    if (speedUpY > 5.0f) OnCollectAnimationFinished();
}

void Coin::TriggerFromOutside() {
    // Must come before the move below, or the moved place would be recorded as originalPosition
    // and ResetCoin would return the coin there.
    if (!isStarted) SetUp();
    speedUpY = 1;
    gameObject().SetActive(true);
    transform().SetLocalPosition(engine::Vector3::zero());
    haveIBeenTriggered = true;
    FaceCamera();
    if (engine::GameObject* quad = Quad.Get()) {
        quad->SetActive(true);
        quad->transform().SetLocalPosition(engine::Vector3::zero());
    }
}

void Coin::OnCollectAnimationFinished() { gameObject().SetActive(false); }

void Coin::ResetCoin() {
    speedUpY = 1;
    gameObject().SetActive(true);
    transform().SetPosition(originalPosition);
    haveIBeenTriggered = false;
}
