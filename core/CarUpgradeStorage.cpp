/*
 * Answers questions about the authored upgrade tables and applies a bought upgrade to the player's
 * profile. The tables are only read here; what the player has reached lives in the profile's
 * CarLevelData and OwnedItems, so the methods are const even when the profile changes. Lookups go
 * through Find, then either clamp the level with LevelOrLast or check its range themselves.
 * UnlockUpgradeForCar is the one place that writes: it adds the parts, raises the stored level and
 * saves.
 */
#include "core/CarUpgradeStorage.h"

#include <algorithm>

#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"

namespace {

// Null while no PlayfabDataManager instance exists. Callers must test it; the level queries then
// treat the car as having no stored level.
const PlayerData* Player() {
    return PlayfabDataManager::Instance ? &PlayfabDataManager::Instance->PlayerData : nullptr;
}

// The level asked for, or the last one past the list; null for an empty list.
const CarUpgrade* LevelOrLast(const CarIdToUpgrade* entry, int level) {
    // The empty check has to come first: with no levels, last would be -1 and std::clamp needs its
    // lower bound not above its upper one.
    if (!entry || entry->ListOfUpgrades.empty()) return nullptr;
    const auto last = static_cast<int>(entry->ListOfUpgrades.size()) - 1;
    // With three levels, 7 becomes 2 and -1 becomes 0, so a negative level reads the first level's
    // data rather than nothing.
    return &entry->ListOfUpgrades[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

const CarIdToUpgrade* CarUpgradeStorage::Find(Car carType) const {
    for (const CarIdToUpgrade& entry : AllCarUpgrades)
        if (entry.CarType == carType) return &entry;
    return nullptr;
}

int CarUpgradeStorage::GetAmountOfUpgradeLevelsForCar(Car carType) const {
    const CarIdToUpgrade* entry = Find(carType);
    return entry ? static_cast<int>(entry->ListOfUpgrades.size()) : 0;
}

int CarUpgradeStorage::GetCurrentLevelForCarType(Car carType) const {
    if (const PlayerData* player = Player()) {
        // A stored level is returned even for a car without a table; -1 and -2 are told apart only
        // when nothing is stored.
        if (auto it = player->CarLevelData.find(carType); it != player->CarLevelData.end()) return it->second;
    }
    return Find(carType) ? -1 : -2;
}

bool CarUpgradeStorage::DoesCarTypeHaveNextUpgradeLevel(Car carType) const {
    const CarIdToUpgrade* entry = Find(carType);
    if (!entry) return false;
    const PlayerData* player = Player();
    if (!player) return true;
    auto it = player->CarLevelData.find(carType);
    if (it == player->CarLevelData.end()) return true;
    // The stored level is the highest bought one: the next exists while it is not the last.
    return it->second + 1 < static_cast<int>(entry->ListOfUpgrades.size());
}

bool CarUpgradeStorage::HasAnyCarBeenUpgraded() const {
    const PlayerData* player = Player();
    return player && !player->CarLevelData.empty();
}

CarUpgradeStorage::Bonuses CarUpgradeStorage::GetLevelBonusesForCarAtLevel(Car carType, int level) const {
    const CarUpgrade* up = LevelOrLast(Find(carType), level);
    if (!up) return {0, 0, 0, 0};
    return {up->HorsePowerOnLevel, up->FlipSpeedOnLevel, 0, up->TopSpeedBonusOnLevelPercentage};
}

float CarUpgradeStorage::GetLevelBonusDifferenceForCarAtNextLevelByCarStatType(Car carType, int thisLevel,
                                                                               CarStatType carStatType) const {
    const auto stat = static_cast<std::size_t>(carStatType);
    // Below 0 is handled here because the clamp would turn -1 into level 0, and the first upgrade
    // would then show a gain of zero. At the last level both reads land on the same entry, so the
    // difference is 0.
    const float now = thisLevel < 0 ? 0.0f : GetLevelBonusesForCarAtLevel(carType, thisLevel)[stat];
    return GetLevelBonusesForCarAtLevel(carType, thisLevel + 1)[stat] - now;
}

CarUpgradeStorage::Prices CarUpgradeStorage::GetCurrencyPricesForCarAtLevel(Car carType, int level) const {
    const CarUpgrade* up = LevelOrLast(Find(carType), level);
    if (!up) return {0, 0};
    // Only slots 0 and 1 exist, so Currency::Key and Currency::RealMoney must not be used as an
    // index into the result.
    return {up->CointPrice, up->GemPrice};
}

std::vector<int> CarUpgradeStorage::GetCarPartsAtLevel(Car carType, int level) const {
    const CarIdToUpgrade* entry = Find(carType);
    if (!entry || entry->ListOfUpgrades.empty()) return {};
    // Only the log happens here; LevelOrLast does the lowering. It cannot return null below, as
    // the missing and empty tables have already left.
    if (level >= static_cast<int>(entry->ListOfUpgrades.size())) MyLog::Error("TOO BIG LEVEL, returning highest");
    return LevelOrLast(entry, level)->UnlockedItems;
}

std::vector<int> CarUpgradeStorage::GetCarUpgradeForLevel(Car carType, int level) const {
    const CarIdToUpgrade* entry = Find(carType);
    // Checks the range instead of clamping, so unlike GetCarPartsAtLevel a level outside the list
    // never yields another level's parts.
    if (!entry || level < 0 || level >= static_cast<int>(entry->ListOfUpgrades.size())) return {};
    return entry->ListOfUpgrades[static_cast<std::size_t>(level)].UnlockedItems;
}

bool CarUpgradeStorage::IsCarPartInAnyLevelUpgrade(Car carType, int id) const {
    return GetLevelWhenCarPartIsUnlocked(carType, id) >= 0;
}

int CarUpgradeStorage::GetLevelWhenCarPartIsUnlocked(Car carType, int id) const {
    const CarIdToUpgrade* entry = Find(carType);
    if (!entry) return -1;
    // Walks upwards, so an item listed at levels 1 and 3 is reported as 1.
    for (std::size_t i = 0; i < entry->ListOfUpgrades.size(); ++i) {
        const std::vector<int>& items = entry->ListOfUpgrades[i].UnlockedItems;
        if (std::find(items.begin(), items.end(), id) != items.end()) return static_cast<int>(i);
    }
    return -1;
}

int CarUpgradeStorage::GetForceAdUntillLevelForCar(Car car) const {
    const CarIdToUpgrade* entry = Find(car);
    // The default applies only to a car without an entry; an entry whose own value is 0 keeps that
    // 0.
    return entry ? entry->ForcedAdsUntilLevel : DefaultAdForceUntilLevel;
}

int CarUpgradeStorage::GetAdAsOptionUntillLevelForCar(Car car) const {
    const CarIdToUpgrade* entry = Find(car);
    return entry ? entry->AdOfferedAsAChoiseUntilLevel : DefaultAdGivenAsAChoiseLevel;
}

void CarUpgradeStorage::AddUpgradeForCar(Car, const std::vector<int>&, int) const {}

void CarUpgradeStorage::UnlockUpgradeForCar(Car carType, int currentLevel, Currency, bool) const {
    const CarIdToUpgrade* entry = Find(carType);
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!entry || !profile) return;
    // A car with no upgrade passes -1 and so receives level 0.
    const int next = currentLevel + 1;
    if (next < 0 || next >= static_cast<int>(entry->ListOfUpgrades.size())) {
        MyLog::Error("TOO BIG LEVEL? THIS REALLY SHOULD NOT HAPPEN");
        return;
    }
    std::vector<int>& owned = profile->PlayerData.OwnedItems;
    // Parts already owned, for instance through an earlier level that lists the same id, are
    // skipped so that OwnedItems gains no duplicates.
    for (int id : entry->ListOfUpgrades[static_cast<std::size_t>(next)].UnlockedItems)
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
    // The first purchase stores next; later ones add one to the stored level, whatever was passed
    // in. The parts above were chosen from currentLevel, so callers must pass the level that is
    // stored, or parts and level drift apart.
    auto [it, created] = profile->PlayerData.CarLevelData.try_emplace(carType, next);
    if (!created) it->second += 1;
    // Saved last, once parts and level are both in place, so the save holds the two together.
    profile->SavePlayfabdataLocally(true);
}

CarUpgradeStorage::Bonuses CarUpgradeStorage::GetUpgradeLevelBonuses(Car carType) const {
    const int stored = GetCurrentLevelForCarType(carType);
    // Negative answers mean no bought level and must stop here, since the clamped lookup would
    // hand out level 0's bonuses for them.
    if (GetAmountOfUpgradeLevelsForCar(carType) > 0 && stored >= 0)
        return GetLevelBonusesForCarAtLevel(carType, stored);
    return {0, 0, 0, 0};
}
