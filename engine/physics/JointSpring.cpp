/*
 * Binds each spring value to its field name through member pointers, so the field list needs no
 * JointSpring object.
 */
#include "engine/physics/JointSpring.h"

#include "engine/scene/Fields.h"

namespace engine {

void JointSpring::Describe(Fields<JointSpring>& f) {
    f("spring", &JointSpring::spring);
    f("damper", &JointSpring::damper);
    f("targetPosition", &JointSpring::targetPosition);
}

}  // namespace engine
