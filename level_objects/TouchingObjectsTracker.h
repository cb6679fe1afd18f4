#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// One jaw of a squeezer: the objects whose colliders are inside its trigger.
class TouchingObjectsTracker : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TouchingObjectsTracker>&) {}

    std::vector<engine::Ref<engine::GameObject>> TouchingObjects;

    bool IsTouchingPlayer() { return TouchingPlayerCar() != nullptr; }
    /// The player's car among the touching objects (the latest entry first), or none.
    CarController* TouchingPlayerCar();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override { TouchingObjects.reserve(8); }
};
