#pragma once

#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Behaviour;
class Collider;
class GameObject;
class Transform;
template <class T>
class Fields;
}  // namespace engine
class CarController;

/// A trigger that, when the player's car enters, shows its effects, starts
/// its animators and behaviours, calls its wired lists and may push the car;
/// once until the next checkpoint revive, which re-arms it, freezes its
/// animators in their first pose and calls its checkpoint lists.
class EffectTrigger : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"ForceAmountIgnoreMasss", -1e5, 1e5}};
    static void Describe(engine::Fields<EffectTrigger>& f);

    std::vector<engine::Ref<engine::GameObject>> Effects;
    std::vector<engine::Ref<engine::Animator>> Animators;
    std::vector<engine::Ref<engine::Behaviour>> Scripts;
    std::vector<engine::CallbackList> EventsOnTrigger;
    std::vector<engine::CallbackList> EventsOnCheckpoint;
    bool GiveForce = false;
    engine::Ref<engine::Transform> ForceDirectionTramsform;
    float ForceAmountIgnoreMasss = 10;

    bool isTriggered = false;

    void Trigger(CarController* car);
    void OnCheckpoint();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    engine::Routine FreezeAnimator(engine::Ref<engine::Animator> animator);
};
