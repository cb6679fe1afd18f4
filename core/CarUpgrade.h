#pragma once

#include <string>
#include <vector>

#include "core/Car.h"
#include "engine/scene/Fields.h"

/// One upgrade level of a car: the parts it fits (and makes owned), the
/// cumulative stat bonuses at this level as fractions, and its price.
struct CarUpgrade {
    static void Describe(engine::Fields<CarUpgrade>& f) {
        f("UpgradeName", &CarUpgrade::UpgradeName);
        f("UnlockedItems", &CarUpgrade::UnlockedItems);
        f("HorsePowerOnLevel", &CarUpgrade::HorsePowerOnLevel);
        f("FlipSpeedOnLevel", &CarUpgrade::FlipSpeedOnLevel);
        f("TopSpeedBonusOnLevelPercentage", &CarUpgrade::TopSpeedBonusOnLevelPercentage);
        f("GemPrice", &CarUpgrade::GemPrice);
        f("CointPrice", &CarUpgrade::CointPrice);
    }

    std::string UpgradeName;
    std::vector<int> UnlockedItems;
    float HorsePowerOnLevel = 0;
    float FlipSpeedOnLevel = 0;
    float TopSpeedBonusOnLevelPercentage = 0;
    int GemPrice = 0;
    int CointPrice = 0;
};

/// One car's upgrade table; the list index is the level.
struct CarIdToUpgrade {
    static void Describe(engine::Fields<CarIdToUpgrade>& f) {
        f("Name", &CarIdToUpgrade::Name);
        f("CarType", &CarIdToUpgrade::CarType);
        f("MaximumHorsePowerBonus", &CarIdToUpgrade::MaximumHorsePowerBonus);
        f("MaximumTopSpeedBonus", &CarIdToUpgrade::MaximumTopSpeedBonus);
        f("MaximumSpinSpeedBonus", &CarIdToUpgrade::MaximumSpinSpeedBonus);
        f("MaximumGemPrice", &CarIdToUpgrade::MaximumGemPrice);
        f("MaximumCoinPrice", &CarIdToUpgrade::MaximumCoinPrice);
        f("ForcedAdsUntilLevel", &CarIdToUpgrade::ForcedAdsUntilLevel);
        f("AdOfferedAsAChoiseUntilLevel", &CarIdToUpgrade::AdOfferedAsAChoiseUntilLevel);
        f("ListOfUpgrades", &CarIdToUpgrade::ListOfUpgrades);
    }

    std::string Name;
    Car CarType = Car::Camaro;
    // Authoring values: the generator's targets, not read at run time.
    float MaximumHorsePowerBonus = 0;
    float MaximumTopSpeedBonus = 0;
    float MaximumSpinSpeedBonus = 0;
    int MaximumGemPrice = 0;
    int MaximumCoinPrice = 0;
    int ForcedAdsUntilLevel = 5;
    int AdOfferedAsAChoiseUntilLevel = 5;
    std::vector<CarUpgrade> ListOfUpgrades;
};
