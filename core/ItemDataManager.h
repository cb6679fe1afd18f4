#pragma once

#include <optional>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarPartInfoAsset.h"
#include "core/CarPartStorageSO.h"
#include "core/CarPartTier.h"
#include "core/Currency.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// Prices and currencies of car parts: engines by the engine upgrade rule,
/// every other part by the tier set on its entry in the car's part asset.
class ItemDataManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ItemDataManager>& f) {
        f("Cars", &ItemDataManager::Cars);
        f("CarPartStorageSO", &ItemDataManager::CarPartStorageSO);
    }

    static ItemDataManager* Instance;

    /// The per-car part assets, the source of part tiers.
    std::vector<engine::AssetRef<CarPartInfoAsset>> Cars;
    engine::AssetRef<::CarPartStorageSO> CarPartStorageSO;

    /// The tier of a non-engine part; none (logged) for an engine, a car
    /// without a part asset, a value beyond the categories or an index
    /// beyond the category's entries.
    std::optional<CarPartTier> GetCarPartTier(Car car, CarPart part, int index) const;
    /// A part whose tier cannot be found costs what an unknown tier costs.
    int GetCarPartPrice(Car car, CarPart part, int index) const;
    Currency GetCarPartCurrency(Car car, CarPart part, int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
