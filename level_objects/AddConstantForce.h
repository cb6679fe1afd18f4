#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class ConstantForce;
}

/// Gives every new player car (the first and each revived one) a constant world force.
class AddConstantForce : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AddConstantForce>& f) { f("ConstantForce", &AddConstantForce::ConstantForce); }

    engine::Vector3 ConstantForce;

    engine::Ref<engine::ConstantForce> constantForce;
    engine::Ref<CarController> car;

    void SetConstantCarForce();
    void OnPlayerCarSet();

protected:
    void Start() override;
};
