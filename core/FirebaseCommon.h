#pragma once

#include "engine/scene/Behaviour.h"

/// Kept from the online layer so that scenes naming it still load; analytics go through the host.
class FirebaseCommon : public engine::Behaviour {
public:
    static void Initialize() {}

    bool isInitializing = false;
};
