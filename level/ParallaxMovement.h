#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// A background layer that follows a target's x by a factor: below 1 it lags
/// behind the camera and reads as far away.
class ParallaxMovement : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ParallaxMovement>& f);

    engine::Ref<engine::Transform> target;
    float multiplier = 1;

protected:
    void LateUpdate() override;
};
