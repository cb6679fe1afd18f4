#pragma once

#include "engine/scene/Behaviour.h"

/// Has the camera on its object render a depth texture as well.
class FixDepthForAndroid : public engine::Behaviour {
protected:
    void Awake() override;
};
