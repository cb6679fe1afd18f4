#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

/// A sprite drawn facing away from its forward axis, kept turned to the camera.
class BilboardingSprite : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> thisTransform;

protected:
    void Start() override;
    void LateUpdate() override;
};
