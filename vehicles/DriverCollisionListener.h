#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Collision;
}

/// On the driver's head: anything that hits it kills the car it sits in.
class DriverCollisionListener : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
