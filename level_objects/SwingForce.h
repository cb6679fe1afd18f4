#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"
namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

/// A swinging object's push: its animation's events push the car that is in
/// the trigger along forceThis and release it from a carrying zone.
class SwingForce : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"forceAmount", -1e6, 1e6}};
    static void Describe(engine::Fields<SwingForce>& f) {
        f("forceThis", &SwingForce::forceThis)("forceAmount", &SwingForce::forceAmount);
        f("ParentingObject_optional", &SwingForce::ParentingObject_optional);
        f.Method("AddForceToCar", &SwingForce::AddForceToCar);
        f.Method("UnparentTheCar", &SwingForce::UnparentTheCar);
    }

    engine::Ref<engine::Transform> forceThis;
    float forceAmount = 1;
    engine::Ref<engine::GameObject> ParentingObject_optional;
    engine::Ref<CarController> carInside;

    void AddForceToCar();
    void UnparentTheCar();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Unparent();
};
