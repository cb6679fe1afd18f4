/*
 * Names both bounds as fields; HingeJoint's ranges address them as limits.min and limits.max.
 */
#include "engine/physics/JointLimits.h"

#include "engine/scene/Fields.h"

namespace engine {

void JointLimits::Describe(Fields<JointLimits>& f) {
    f("min", &JointLimits::min);
    f("max", &JointLimits::max);
}

}  // namespace engine
