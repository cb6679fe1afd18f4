#pragma once

namespace engine {

template <class T>
class Fields;

/// The range a hinge may turn through, in degrees from its rest angle.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;

    static void Describe(Fields<JointLimits>& f);
    friend bool operator==(const JointLimits&, const JointLimits&) = default;
};

}  // namespace engine
