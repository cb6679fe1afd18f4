#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarPartInfoAsset.h"
#include "core/CarPartManufacturerID.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// Hands out the display data of parts (name, maker, tier, model) from the per-car part assets.
class CarPartInfo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarPartInfo>& f) {
        f("DEFAULT_CAR_PARTS_INFO", &CarPartInfo::DEFAULT_CAR_PARTS_INFO);
        f("carPartInfoAssetsArray", &CarPartInfo::carPartInfoAssetsArray);
    }

    static CarPartInfo* Instance;

    /// What a car without its own asset shows.
    engine::AssetRef<CarPartInfoAsset> DEFAULT_CAR_PARTS_INFO;
    std::vector<engine::AssetRef<CarPartInfoAsset>> carPartInfoAssetsArray;

    /// The car's asset, else the default one; null when neither is set.
    const CarPartInfoAsset* GetCarPartInfoAssetByCar(Car car) const;
    /// The display data of a part. Blank or missing entries get a made-up
    /// name, except engines past their list ("[Model not found]") and
    /// exhausts, which answer none: a car shows no exhaust model then.
    std::optional<CarPartInfoContainer> GetCarPartInfoContainer(Car car, CarPart part,
                                                                int orderNumberInPartCategory) const;
    /// A stand-in entry named after the category: "Spoiler 3" for index 2.
    static CarPartInfoContainer GetDefaultPartInfo(CarPart part, int orderNumberInPartCategory);
    static std::string GetManufacturerName(CarPartManufacturerID) { return ""; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
