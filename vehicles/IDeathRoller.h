#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

/// A hazard that takes over the body of a car killed on its spikes. The car
/// finds it among the parents of the spikes it hit.
class IDeathRoller {
public:
    /// Takes `body` (the car's drift centre, which carries its visible body)
    /// onto the hazard from the first contact point.
    virtual void AddCar(engine::Transform* body, engine::Vector3 contactPoint, bool isPlayer) = 0;

protected:
    ~IDeathRoller() = default;
};
