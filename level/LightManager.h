#pragma once

#include "engine/scene/Behaviour.h"

/// Switches every directional light of the scene at once.
class LightManager : public engine::Behaviour {
public:
    static LightManager* Instance;

    float origIntensity = 1;

    void ToggleLights(bool enabled);

protected:
    void Awake() override;
    void OnDestroy() override;
};
