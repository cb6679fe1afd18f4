#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Rigidbody;
}  // namespace engine

/// A node on a damped spring that the car's body drags about: when the car
/// speeds up, brakes or lands, the node swings against the change and settles
/// back. The driver reads its local position as the jolt.
class DriverJolt final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DriverJolt>& f);

    /// Spring rate and damping per unit mass.
    float Stiffness = 120;
    float Damping = 14;
    /// Metres of swing per m/s² of the body's acceleration.
    float Response = 0.02f;
    /// The swing never goes further than this, m.
    float MaxSwing = 0.15f;
    engine::Ref<engine::Rigidbody> body;

    /// One physics step of the spring under the body's acceleration (in the node's parent axes).
    void StepSpring(const engine::Vector3& acceleration, float dt);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 rest_;
    engine::Vector3 offset_;
    engine::Vector3 speed_;
    engine::Vector3 lastVelocity_;
    bool started_ = false;
};
