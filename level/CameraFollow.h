#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// A plain follow camera at a fixed offset in the followed object's frame.
class CameraFollow : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CameraFollow>& f);

    engine::Ref<engine::GameObject> carToFollow;
    engine::Vector3 offset;

protected:
    void LateUpdate() override;
};
