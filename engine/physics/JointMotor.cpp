/*
 * Names the motor's fields; HingeJoint's ranges address them as motor.targetVelocity and
 * motor.force.
 */
#include "engine/physics/JointMotor.h"

#include "engine/scene/Fields.h"

namespace engine {

void JointMotor::Describe(Fields<JointMotor>& f) {
    f("targetVelocity", &JointMotor::targetVelocity);
    f("force", &JointMotor::force);
}

}  // namespace engine
