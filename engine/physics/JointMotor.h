#pragma once

namespace engine {

template <class T>
class Fields;

/// A hinge motor: drives the hinge towards `targetVelocity` (degrees per
/// second) with at most `force` of torque.
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;

    static void Describe(Fields<JointMotor>& f);
    friend bool operator==(const JointMotor&, const JointMotor&) = default;
};

}  // namespace engine
