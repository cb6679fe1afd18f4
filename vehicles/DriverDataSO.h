#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The identity of a cup driver, handed by a car spot to the car it makes.
class DriverDataSO final : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<DriverDataSO>& f) { f("DriverID", &DriverDataSO::DriverID); }

    int DriverID = 0;
};
