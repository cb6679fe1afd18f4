#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
}  // namespace engine

namespace Common {

/// A spinner: 3 degrees more about z every frame.
class AutoRotate : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AutoRotate>& f);

    engine::Ref<engine::RectTransform> m_rt;
    engine::Vector3 m_euler;

protected:
    void Update() override;
};

}  // namespace Common
