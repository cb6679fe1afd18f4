/*
 * Turns one entry by the player's car into a single run of switching on and list calls, with the
 * optional push last. OnTriggerEnter filters the collider and hands its car to Trigger, which
 * isTriggered lets through once. The level's checkpoint event leads to OnCheckpoint, which clears
 * that flag and switches the animators and scripts back off.
 */
#include "level_objects/EffectTrigger.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "vehicles/CarController.h"

void EffectTrigger::Describe(engine::Fields<EffectTrigger>& f) {
    f("Effects", &EffectTrigger::Effects)("Animators", &EffectTrigger::Animators)("Scripts", &EffectTrigger::Scripts);
    f("EventsOnTrigger", &EffectTrigger::EventsOnTrigger)("EventsOnCheckpoint", &EffectTrigger::EventsOnCheckpoint);
    f("GiveForce", &EffectTrigger::GiveForce)("ForceDirectionTramsform", &EffectTrigger::ForceDirectionTramsform);
    f("ForceAmountIgnoreMasss", &EffectTrigger::ForceAmountIgnoreMasss);
}

void EffectTrigger::Start() {
    // A direction is needed only when GiveForce is set; Trigger leaves out the push when there is
    // none.
    if (GiveForce && !ForceDirectionTramsform) {
        LevelObjectCars::Refuse(gameObject(), "EffectTrigger", "ForceDirectionTramsform for its push");
    }
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void EffectTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!Helpers::IsPlayerCar(other)) return;
    Trigger(Helpers::GetCar(other));
}

void EffectTrigger::Trigger(CarController* car) {
    if (isTriggered) return;
    // Set before anything is switched on, so that a wired list which calls back into Trigger
    // returns at once.
    isTriggered = true;
    for (const auto& e : Effects) {
        if (engine::GameObject* o = e.Get()) o->SetActive(true);
    }
    for (const auto& a : Animators) {
        if (engine::Animator* anim = a.Get()) anim->SetEnabled(true);
    }
    for (const auto& s : Scripts) {
        if (engine::Behaviour* b = s.Get()) b->SetEnabled(true);
    }
    for (const engine::CallbackList& list : EventsOnTrigger) list.Invoke();
    // A collider may pass the player test with no car behind it (a replay ghost's): nothing to push.
    if (!GiveForce || !car) return;
    engine::Rigidbody* body = car->RB.Get();
    const engine::Transform* dir = ForceDirectionTramsform.Get();
    // Acceleration mode leaves mass out, so light and heavy cars gain the same speed: an amount of
    // 10 over a 0.02 s physics step adds 0.2 units per second.
    if (body && dir) body->AddForce(dir->Forward() * ForceAmountIgnoreMasss, engine::ForceMode::Acceleration);
}

engine::Routine EffectTrigger::FreezeAnimator(engine::Ref<engine::Animator> animator) {
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        const std::string state(a->GetCurrentAnimatorStateInfo(0).name);
        // Rewinds the current state of layer 0 to its start; the animator then stays enabled for
        // one frame so that the pose can be applied before it stops.
        if (!state.empty()) a->Play(state, 0, 0);
    }
    co_await engine::WaitForNextFrame{};
    // Looked up again because the animator may have been destroyed during the wait.
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

void EffectTrigger::OnCheckpoint() {
    isTriggered = false;
    for (const auto& a : Animators) {
        if (a && gameObject().ActiveInHierarchy()) StartRoutine(FreezeAnimator(a));
    }
    for (const auto& s : Scripts) {
        if (engine::Behaviour* b = s.Get()) b->SetEnabled(false);
    }
    for (const engine::CallbackList& list : EventsOnCheckpoint) list.Invoke();
}
