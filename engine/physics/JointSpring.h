#pragma once

namespace engine {

template <class T>
class Fields;

/// A hinge spring: torque = spring * (targetPosition - angle) - damper * angular speed,
/// angles in radians inside, in degrees here.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  ///< degrees

    static void Describe(Fields<JointSpring>& f);
    friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

}  // namespace engine
