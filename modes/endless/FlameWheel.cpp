/*
 * Runs one ring through placing, passing or missing, and hiding. LockWheelOnSet arms it;
 * OnTriggerEnter records the car's pass, and the next Update frees the ring and starts the wait
 * before it hides. A ring that is missed is freed and hidden by Update from the car's distance.
 * canBeMoved marks a free ring, and it can be set while the ring is still visible, so placing has
 * to cancel a pending hide.
 */
#include "modes/endless/FlameWheel.h"

#include <cmath>

#include "core/SoundController.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessPlank.h"
#include "vehicles/CarController.h"

void FlameWheel::Describe(engine::Fields<FlameWheel>& f) {
    f("activeWheelEffect", &FlameWheel::activeWheelEffect);
    f("explosionWheelEffect", &FlameWheel::explosionWheelEffect);
    f("trigger", &FlameWheel::trigger);
    f("waitTime", &FlameWheel::waitTime);
}

void FlameWheel::Awake() {
    std::vector<engine::MeshRenderer*> found;
    GetComponentsInChildren<engine::MeshRenderer>(found, true);
    renderers_.reserve(found.size());
    for (engine::MeshRenderer* r : found) renderers_.emplace_back(r);
    // Taken before any Hide, which overwrites the layer with the idle one; Show needs this value
    // to bring the trigger back.
    if (const engine::Collider* c = trigger.Get()) shownLayer_ = c->gameObject().Layer();
    // A ring of a hand-made piece first runs when the piece is first placed, perhaps long into
    // the run: it follows the car from its making, so that its first placement subscribes nothing.
    FollowPlayerCar();
    // Both effects get their particles now, with the ring, not at its first use on the road.
    for (engine::ParticleSystem* effect : {activeWheelEffect.Get(), explosionWheelEffect.Get()}) {
        if (!effect) continue;
        effect->Play();
        effect->Stop();
        effect->Clear();
    }
}

void FlameWheel::Start() { FollowPlayerCar(); }

void FlameWheel::FollowPlayerCar() {
    // Awake and Start both call this, and the flag keeps the second call from subscribing twice.
    // Without a level controller the flag stays false, so Start tries again.
    if (following_) return;
    if (LevelController* level = LevelController::Instance) {
        following_ = true;
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    }
}

void FlameWheel::OnDestroy() { StopListening(); }

void FlameWheel::OnPlayerCarSet() {
    if (LevelController* level = LevelController::Instance) playerCar = level->PlayerCar;
}

void FlameWheel::Show() {
    shown_ = true;
    for (const auto& r : renderers_)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->enabled = true;
    if (engine::Collider* c = trigger.Get()) c->gameObject().SetLayer(shownLayer_);
}

void FlameWheel::Hide() {
    shown_ = false;
    // Cancels a running wait, so a ring hidden early is not hidden again later.
    hideIn_ = -1;
    for (const auto& r : renderers_)
        if (engine::MeshRenderer* renderer = r.Get()) renderer->enabled = false;
    if (engine::Collider* c = trigger.Get()) c->gameObject().SetLayer(EndlessPlank::IdleLayer);
    if (engine::ParticleSystem* burning = activeWheelEffect.Get()) burning->Stop();
}

void FlameWheel::LockWheelOnSet() {
    Show();
    // A ring placed anew is not hidden by the wait of its last pass.
    hideIn_ = -1;
    AlreadyTriggered = false;
    placeable = true;
    canBeMoved = false;
    inSpecialArea = false;
    if (engine::ParticleSystem* burning = activeWheelEffect.Get()) burning->Play();
    if (engine::ParticleSystem* burst = explosionWheelEffect.Get()) {
        burst->Stop();
        burst->Clear();
    }
}

void FlameWheel::SetAsPlaceableIfPassed(float startX, float endX) {
    const float x = transform().Position().x;
    // The bounds themselves do not count: with 100 and 200, a ring at x 100 stays as it is.
    if (startX < x && x < endX) {
        canBeMoved = true;
        inSpecialArea = false;
        Hide();
    }
}

void FlameWheel::Update() {
    // Counted before the early return below, because a passed ring already has canBeMoved set and
    // would otherwise stay visible.
    if (hideIn_ >= 0) {
        hideIn_ -= engine::Time::DeltaTime();
        if (hideIn_ < 0) Hide();
    }
    const CarController* car = playerCar.Get();
    if (canBeMoved || !car) return;
    // Reached once per pass: canBeMoved is set here, so later frames return above and the wait is
    // not started again.
    if (AlreadyTriggered) {
        canBeMoved = true;
        inSpecialArea = false;
        hideIn_ = waitTime;
        return;
    }
    // The distance has no sign, so a car that came within 30 units and then turned back frees the
    // ring as well.
    const float dx = std::fabs(car->transform().Position().x - transform().Position().x);
    if (!inSpecialArea) {
        if (dx < 30) inSpecialArea = true;
    } else if (dx > 100) {
        // A missed ring frees itself.
        canBeMoved = true;
        inSpecialArea = false;
        Hide();
    }
}

void FlameWheel::OnTriggerEnter(engine::Collider& other) {
    const CarController* car = playerCar.Get();
    // Only the car's capsule counts, not its other colliders, and AlreadyTriggered limits the
    // score to one pass until the ring is armed again.
    if (AlreadyTriggered || !car || car->carCapsuleCollider.Get() != &other) return;
    AlreadyTriggered = true;
    if (LevelController* level = LevelController::Instance) level->OnFlameWheelThrough();
    if (engine::ParticleSystem* burning = activeWheelEffect.Get()) burning->Stop();
    if (engine::ParticleSystem* burst = explosionWheelEffect.Get()) burst->Play();
    if (SoundController* sound = SoundController::Instance) sound->PlayFlameRingSound();
}
