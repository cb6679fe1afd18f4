#pragma once

#include "engine/scene/Behaviour.h"

/// The sky backdrop follower; the game manager clears its flag before each level.
class SkyboxManager : public engine::Behaviour {
public:
    static SkyboxManager* Instance;
    bool isSkyboxSet = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};
