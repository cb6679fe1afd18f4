#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collision;
}
class CarController;

/// On a collider of the car that sits on its own body: passes its hits on
/// to the car, which treats them as its own.
class CollisionForward : public engine::Behaviour {
public:
    engine::Ref<CarController> car;

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
};
