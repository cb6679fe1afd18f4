#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
}  // namespace engine

/// A keyboard test of a rider's lean animation, with the developer tools on:
/// Z leans back and X forward, B gives a random bump that dies away.
class MotorcycleDriverTestInputs final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MotorcycleDriverTestInputs>& f);

    engine::Ref<engine::Animator> animator;
    float leanAmountChangeSpeed = 1;
    float currentLeanAmount = 0;
    engine::Vector2 currentBumpForce;

    /// One frame with the keys as given.
    void Step(bool back, bool forward, bool bump, float dt);

protected:
    void Update() override;
};
