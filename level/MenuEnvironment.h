#pragma once

#include "engine/scene/Behaviour.h"

/// Single instance of the base scene; the start-up flow switches its object on and off.
class MenuEnvironment : public engine::Behaviour {
public:
    static MenuEnvironment* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};
