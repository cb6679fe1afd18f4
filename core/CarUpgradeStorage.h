#pragma once

#include <array>
#include <vector>

#include "core/Car.h"
#include "core/CarStatType.h"
#include "core/CarUpgrade.h"
#include "core/Currency.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// Every car's upgrade levels: the parts each level fits, its stat bonuses
/// and its price, and the unlock that moves a car to its next level. A car
/// is looked up by the first entry of its type; a car without one has no
/// upgrades. Bonus arrays are indexed by CarStatType (the mass slot stays 0),
/// price arrays by Currency (coins, gems).
class CarUpgradeStorage : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CarUpgradeStorage>& f) {
        f("AllCarUpgrades", &CarUpgradeStorage::AllCarUpgrades);
        f("DefaultMaximumGemPrice", &CarUpgradeStorage::DefaultMaximumGemPrice);
        f("DefaultMaximumCoinPrice", &CarUpgradeStorage::DefaultMaximumCoinPrice);
        f("DefaultAdForceUntilLevel", &CarUpgradeStorage::DefaultAdForceUntilLevel);
        f("DefaultAdGivenAsAChoiseLevel", &CarUpgradeStorage::DefaultAdGivenAsAChoiseLevel);
    }

    using Bonuses = std::array<float, 4>;
    using Prices = std::array<int, 2>;

    std::vector<CarIdToUpgrade> AllCarUpgrades;
    int DefaultMaximumGemPrice = 0;
    int DefaultMaximumCoinPrice = 0;
    int DefaultAdForceUntilLevel = 5;
    int DefaultAdGivenAsAChoiseLevel = 5;

    /// The first entry of the car; null without one.
    const CarIdToUpgrade* Find(Car carType) const;

    int GetAmountOfUpgradeLevelsForCar(Car carType) const;
    /// The stored 0-based level; -1 without one for a car with a table, -2 for a car without.
    int GetCurrentLevelForCarType(Car carType) const;
    /// False at the last level and for a car without a table.
    bool DoesCarTypeHaveNextUpgradeLevel(Car carType) const;
    bool HasAnyCarBeenUpgraded() const;
    /// A level past the list takes the last; zeros without a table. `level` must not be negative.
    Bonuses GetLevelBonusesForCarAtLevel(Car carType, int level) const;
    /// The stat's bonus at thisLevel + 1 minus at thisLevel; below 0 counts as no bonus.
    float GetLevelBonusDifferenceForCarAtNextLevelByCarStatType(Car carType, int thisLevel,
                                                                CarStatType carStatType) const;
    Prices GetCurrencyPricesForCarAtLevel(Car carType, int level) const;
    /// A level at or past the list logs and answers with the last level.
    std::vector<int> GetCarPartsAtLevel(Car carType, int level) const;
    /// Empty for a level past the list.
    std::vector<int> GetCarUpgradeForLevel(Car carType, int level) const;
    bool IsCarPartInAnyLevelUpgrade(Car carType, int id) const;
    /// The first level that fits the item; -1 when none does.
    int GetLevelWhenCarPartIsUnlocked(Car carType, int id) const;
    int GetForceAdUntillLevelForCar(Car car) const;
    int GetAdAsOptionUntillLevelForCar(Car car) const;
    void AddUpgradeForCar(Car carType, const std::vector<int>& unlocks, int index) const;
    /// Moves the car from currentLevel (-1 for none) to the next: its parts
    /// become owned, the level is stored and the profile saved. At the last
    /// level nothing changes (logged). The way of payment is not used.
    void UnlockUpgradeForCar(Car carType, int currentLevel, Currency currency = Currency::Coin,
                             bool wasAd = false) const;

    /// The bonuses the car has bought: those of its stored level, zeros
    /// without a stored level or a table.
    Bonuses GetUpgradeLevelBonuses(Car carType) const;
};
