/*
 * Answers what a car part costs, by two routes. Engines are priced by CarDataManager, while for
 * other parts the car's asset, the part's category and the index lead to a tier, which gives price
 * and currency. Both queries repeat the lookup and keep nothing between calls.
 */
#include "core/ItemDataManager.h"

#include <string>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartMethods.h"
#include "core/CarPartTierExtensionMethods.h"
#include "core/MyLog.h"

ItemDataManager* ItemDataManager::Instance = nullptr;

void ItemDataManager::Awake() { Instance = this; }

void ItemDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::optional<CarPartTier> ItemDataManager::GetCarPartTier(Car car, CarPart part, int index) const {
    if (part == CarPart::Engine) {
        MyLog::Error("engineprices comes from different route");
        return std::nullopt;
    }
    const CarPartInfoAsset* asset = nullptr;
    for (const auto& candidate : Cars) {
        // Empty references are skipped and the first asset for the car wins, so a second one for
        // the same car has no effect.
        if (candidate && candidate->car == car) {
            asset = candidate.Get();
            break;
        }
    }
    if (!asset) {
        MyLog::Error("FUU FUU: " + CarExtensionMethods::GetEnumName(car) + ", " + CarPartMethods::GetEnumName(part) +
                     ", " + std::to_string(index));
        return std::nullopt;
    }
    const std::vector<CarPartInfoContainer>* entries = asset->GetCategory(part);
    if (!entries) {
        MyLog::Error("FUU FUU, add " + std::to_string(static_cast<int>(part)) + " here!!!!");
        return std::nullopt;
    }
    // With 3 entries the indices 0 to 2 pass. The sign is tested as well, because the cast below
    // would turn -1 into a huge offset.
    if (index < 0 || index >= static_cast<int>(entries->size())) {
        MyLog::Error("No " + CarPartMethods::GetEnumName(part) + " " + std::to_string(index) + " for " +
                     CarExtensionMethods::GetEnumName(car));
        return std::nullopt;
    }
    return (*entries)[static_cast<std::size_t>(index)].carPartTier;
}

int ItemDataManager::GetCarPartPrice(Car car, CarPart part, int index) const {
    // Engines must branch off before the tier lookup, which logs an error and returns none for
    // them.
    if (part == CarPart::Engine) return CarDataManager::EDITOR_ONLY_GetCarEnginePriceForPF(car, index).amount;
    const std::optional<CarPartTier> tier = GetCarPartTier(car, part, index);
    return tier ? CarPartTierExtensionMethods::GetPrice(*tier) : CarPartTierExtensionMethods::UnknownPrice;
}

Currency ItemDataManager::GetCarPartCurrency(Car car, CarPart part, int index) const {
    if (part == CarPart::Engine) return CarDataManager::EDITOR_ONLY_GetCarEnginePriceForPF(car, index).currency;
    const std::optional<CarPartTier> tier = GetCarPartTier(car, part, index);
    return tier ? CarPartTierExtensionMethods::GetCurrency(*tier) : CarPartTierExtensionMethods::UnknownCurrency;
}
