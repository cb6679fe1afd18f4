#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// On the upgrade window: when rewarded adverts come or go, the window's
/// offer is drawn again. Nothing raises that change here (adverts are always
/// at hand offline), so it subscribes to nothing when it shows or hides.
class UpgradeAdAvailabilityChangeListener : public engine::Behaviour {
public:
    static void Describe(engine::Fields<UpgradeAdAvailabilityChangeListener>& f);

    void OnRewardedAvailabilityChanged();
};
