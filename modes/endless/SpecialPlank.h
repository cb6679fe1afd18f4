#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
template <class T>
class Fields;
class Collision;
}  // namespace engine

/// A plank of a special part that drops away shortly after the player's car
/// touched it, taking the planks before it with it one after another.
class SpecialPlank : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SpecialPlank>& f);

    bool Once = false;
    float waitTime = 0.2f;
    engine::Ref<SpecialPlank> prevPlank;

    void DeactivePlank();
    void OnPlayerCarSet();
    /// The player car's capsule touched it.
    void Touched();

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<CarController> playerCar_;
    engine::Subscription carSet_;
    float dropIn_ = -1;
};
