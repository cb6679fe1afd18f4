/*
 * Takes one coin from waiting to rising to hidden. The trigger callback starts the rise and
 * reports the pick-up to the level; Update spins the coin, lifts it and hides it through Finish,
 * either when the rise time runs out or when the car has gone by. Finish only deactivates the
 * object, so ResetCoin can put the same coin back to waiting. Both pick-up and passing need the
 * player car, and nothing is detected while there is none.
 */
#include "modes/endless/NewEndlessCoin.h"

#include <cmath>

#include "core/SoundController.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

using engine::Vector3;

void NewEndlessCoin::Describe(engine::Fields<NewEndlessCoin>& f) {
    f("Quad", &NewEndlessCoin::Quad);
    f("xAngle", &NewEndlessCoin::xAngle);
    f("yAngle", &NewEndlessCoin::yAngle);
    f("zAngle", &NewEndlessCoin::zAngle);
    f("animationStep", &NewEndlessCoin::animationStep);
    f("collectParticles", &NewEndlessCoin::collectParticles);
    f("handcraftedPiece", &NewEndlessCoin::handcraftedPiece);
}

void NewEndlessCoin::Start() {
    if (engine::Camera* camera = engine::Camera::main()) cameraTransform = &camera->transform();
    if (engine::GameObject* particles = collectParticles.Get()) particles->SetActive(false);
    startScale = transform().LocalScale();
    if (LevelController* level = LevelController::Instance) {
        // The car may have been set before this coin started, so it is read at once as well as on
        // the level's event.
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] {
            if (LevelController* l = LevelController::Instance) playerCar = l->PlayerCar;
        });
    }
}

void NewEndlessCoin::OnDestroy() { StopListening(); }

void NewEndlessCoin::ResetCoin() {
    gameObject().SetActive(true);
    if (engine::GameObject* particles = collectParticles.Get()) particles->SetActive(false);
    transform().SetLocalScale(startScale);
    haveIBeenTriggered = false;
    passedBy = false;
    collected = false;
    riseLeft_ = -1;
}

void NewEndlessCoin::OnTriggerEnter(engine::Collider& other) {
    const CarController* car = playerCar.Get();
    // Only the car's capsule collider takes the coin, and the flag turns away further entries
    // during the rise.
    if (!car || car->carCapsuleCollider.Get() != &other || haveIBeenTriggered) return;
    haveIBeenTriggered = true;
    engine::Transform& t = transform();
    // The timer ends the rise, whether or not this target is reached: with a step of 1 at 60
    // frames a second the coin climbs about 60 of the 140 units.
    animationTarget = t.Position() + Vector3(0, 140, 0);
    if (const engine::Transform* eye = cameraTransform.Get()) t.LookAt(eye->Position(), Vector3::up());
    if (engine::GameObject* quad = Quad.Get()) quad->SetActive(true);
    if (engine::GameObject* particles = collectParticles.Get()) particles->SetActive(true);
    riseLeft_ = RiseSeconds;
    if (LevelController* level = LevelController::Instance) level->SetCoinCollected();
    if (SoundController* sound = SoundController::Instance) sound->PlayCoinSound(false);
}

void NewEndlessCoin::Finish() {
    collected = true;
    riseLeft_ = -1;
    if (engine::GameObject* particles = collectParticles.Get()) particles->SetActive(false);
    gameObject().SetActive(false);
}

void NewEndlessCoin::Update() {
    if (collected) return;
    engine::Transform& t = transform();
    t.Rotate(Vector3(xAngle, yAngle, zAngle), engine::Space::World);
    if (haveIBeenTriggered) {
        t.SetPosition(Vector3::MoveTowards(t.Position(), animationTarget, animationStep));
        riseLeft_ -= engine::Time::DeltaTime();
        if (riseLeft_ < 0) Finish();
        return;
    }
    const CarController* car = playerCar.Get();
    if (handcraftedPiece || !car) return;
    const float dx = std::fabs(car->transform().Position().x - t.Position().x);
    // Two stages keep a coin still far ahead from being hidden. With the coin at x 500, a car at 0
    // changes nothing, at 475 it marks the coin as passed, and at 601 it hides it.
    if (!passedBy) {
        if (dx < 30) passedBy = true;
    } else if (dx > 100) {
        Finish();
    }
}
