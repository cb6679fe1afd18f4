#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "vehicles/CarController.h"
namespace engine {
class Collider;
class Transform;
}  // namespace engine

/// A ramp that takes the entering car over and rolls its visible body about
/// its length axis (NumberOfLoops full rolls by the target's distance) until
/// the car's override ends on landing.
class ZerkRamp : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"NumberOfLoops", -100, 100}};
    static void Describe(engine::Fields<ZerkRamp>& f) {
        f("NumberOfLoops", &ZerkRamp::NumberOfLoops)("target", &ZerkRamp::target);
    }

    int NumberOfLoops = 1;
    engine::Ref<engine::Transform> target;

    bool isCarFlying = false;
    std::vector<engine::Ref<CarController>> cars;
    std::vector<engine::Ref<engine::Transform>> carTransform;
    std::vector<engine::Ref<engine::Transform>> carModelTransform;
    std::vector<engine::Vector3> originalPostion;
    std::vector<float> pathLength;
    std::vector<float> t01;

    /// The point the roll is measured to: the set target, else the first child.
    engine::Transform* Target();
    void OnCheckpoint();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Drop(std::size_t i);
};
