#pragma once

#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// How many rewarded adverts a partial upgrade needs, per upgrade level.
class CarUpgradeSettingsSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CarUpgradeSettingsSO>& f) {
        f("amountsOfPartialUpgradePartsPerUpgradeLevel",
          &CarUpgradeSettingsSO::amountsOfPartialUpgradePartsPerUpgradeLevel);
    }

    std::vector<int> amountsOfPartialUpgradePartsPerUpgradeLevel;

    /// -1 for a level below 0 or past the array.
    int GetAmountOfUpgradePartsForLevel(int upgradeLevel) const {
        if (upgradeLevel < 0 || upgradeLevel >= static_cast<int>(amountsOfPartialUpgradePartsPerUpgradeLevel.size()))
            return -1;
        return amountsOfPartialUpgradePartsPerUpgradeLevel[static_cast<std::size_t>(upgradeLevel)];
    }
};
