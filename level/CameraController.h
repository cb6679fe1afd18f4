#pragma once

#include "engine/scene/Behaviour.h"

/// Single instance of the base scene; the start-up flow switches its object on and off.
class CameraController : public engine::Behaviour {
public:
    static CameraController* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};
