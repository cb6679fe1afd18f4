#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Shakes the live camera once each time its object is switched on.
class ShakeCamera : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ShakeCamera>& f);

    float Intensity = 20;
    bool UseCustomTime = false;
    float Time = 1;

protected:
    void OnEnable() override;
};
