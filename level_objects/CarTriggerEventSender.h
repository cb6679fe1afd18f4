#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"

namespace engine {
class Collider;
template <class T>
class Fields;
}  // namespace engine

/// Calls its wired lists when the player's car enters and leaves its trigger.
class CarTriggerEventSender : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarTriggerEventSender>& f);

    engine::CallbackList OntriggerEnterEvent;
    engine::CallbackList OntriggerExitEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
