/*
 * Finds the display data of a part in two steps: first the asset of the car, then the entry at the
 * part's index in its category. What happens when the entry is blank or out of range depends on
 * the category, and the answer is a copy, so callers may change it freely.
 */
#include "core/CarPartInfo.h"

#include "core/CarPartMethods.h"

CarPartInfo* CarPartInfo::Instance = nullptr;

namespace {

CarPartInfoContainer ModelNotFound() {
    CarPartInfoContainer container;
    container.CarPartManufacturerID = CarPartManufacturerID::None;
    container.modelName = "[Model not found]";
    return container;
}

}  // namespace

void CarPartInfo::Awake() { Instance = this; }

// Awake lets the newest object take over Instance, so an older one destroyed later must not clear
// it.
void CarPartInfo::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const CarPartInfoAsset* CarPartInfo::GetCarPartInfoAssetByCar(Car car) const {
    for (const auto& asset : carPartInfoAssetsArray) {
        if (asset && asset->car == car) return asset.Get();
    }
    return DEFAULT_CAR_PARTS_INFO.Get();
}

std::optional<CarPartInfoContainer> CarPartInfo::GetCarPartInfoContainer(Car car, CarPart part, int n) const {
    const CarPartInfoAsset* asset = GetCarPartInfoAssetByCar(car);
    const std::vector<CarPartInfoContainer>* entries = asset ? asset->GetCategory(part) : nullptr;
    // Only a category value outside the enumeration ends here; without any asset the switch below
    // still decides by category.
    if (!entries && asset) return ModelNotFound();
    const bool inside = entries && n >= 0 && n < static_cast<int>(entries->size());
    const CarPartInfoContainer* entry = inside ? &(*entries)[static_cast<std::size_t>(n)] : nullptr;
    switch (part) {
        case CarPart::Engine:
            if (!inside) return ModelNotFound();
            // With three engines listed, index 2 left blank gives "Engine 3", while index 3 gives
            // "[Model not found]".
            return entry->IsEmpty() ? GetDefaultPartInfo(part, n) : *entry;
        case CarPart::Exhaust:
            if (!entry || entry->IsEmpty()) return std::nullopt;
            return *entry;
        case CarPart::Paintjob:
        case CarPart::Spoiler:
        case CarPart::Tire:
        case CarPart::HoodOrnament:
        case CarPart::FrontBumper:
        case CarPart::Accessories:
            if (!entry || entry->IsEmpty()) return GetDefaultPartInfo(part, n);
            return *entry;
    }
    // Reached only for a category outside the enumeration when there is no asset either.
    return ModelNotFound();
}

// The id stays -1 and the template unset, so the result has a name and a tier but no model to
// show.
CarPartInfoContainer CarPartInfo::GetDefaultPartInfo(CarPart part, int orderNumberInPartCategory) {
    CarPartInfoContainer container;
    container.CarPartManufacturerID = CarPartManufacturerID::Basic;
    container.modelName = CarPartMethods::GetEnumName(part) + " " + std::to_string(orderNumberInPartCategory + 1);
    container.carPartTier = CarPartTier::COINS_200;
    return container;
}
