/*
 * Turns m_rt, or its own transform when m_rt is unset, by a fixed step per update, so the speed
 * follows the frame rate.
 */
#include "ui/AutoRotate.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Common {

void AutoRotate::Describe(engine::Fields<AutoRotate>& f) { f("m_rt", &AutoRotate::m_rt); }

void AutoRotate::Update() {
    m_euler.z += 3;
    // Keeps the angle from growing without end: 359 + 3 = 362 becomes 2.
    if (m_euler.z > 360) m_euler.z -= 360;
    engine::Transform& t = m_rt ? m_rt->transform() : transform();
    t.SetLocalEulerAngles({0, 0, m_euler.z});
}

}  // namespace Common
