#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
}

/// A fuel can on the endless road. When the car first comes within 100
/// units in x, the fuel manager decides whether it shows itself (and whether
/// its harder-to-reach variant takes its place); touching it adds quarter
/// tanks, once. Nothing re-arms a can.
class EndlessGasPickUp : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessGasPickUp>& f);

    int gasMult = 1;
    engine::Ref<EndlessGasPickUp> hardGasPickUp;
    engine::Ref<CarController> playerCar;
    bool onlyOnce = false;
    bool collected = false;

    /// The can stays with `mult` quarter tanks, or hands over to its hard variant.
    void SetValue(int mult);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
