#pragma once

#include <string>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarPartManufacturerID.h"
#include "core/CarPartTier.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/scene/Template.h"

/// The display data of one part.
struct CarPartInfoContainer {
    static void Describe(engine::Fields<CarPartInfoContainer>& f) {
        f("UniqueID_DONT_MODIFY_DIRECTLY", &CarPartInfoContainer::UniqueID_DONT_MODIFY_DIRECTLY);
        f("CarPartManufacturerID", &CarPartInfoContainer::CarPartManufacturerID);
        f("modelName", &CarPartInfoContainer::modelName);
        f("carPartTier", &CarPartInfoContainer::carPartTier);
        f("template", &CarPartInfoContainer::template_);
    }

    /// The part's item id.
    int UniqueID_DONT_MODIFY_DIRECTLY = -1;
    ::CarPartManufacturerID CarPartManufacturerID = ::CarPartManufacturerID::None;
    std::string modelName;
    CarPartTier carPartTier = CarPartTier::COINS_200;
    /// Shows the part on the car; none for parts drawn by the car model itself.
    engine::AssetRef<engine::Template> template_;

    /// A slot the designers left blank: no name and nothing to show.
    bool IsEmpty() const { return modelName.empty() && !template_; }
};

/// The parts one car can fit, with their display data, by category.
class CarPartInfoAsset : public engine::SettingsAsset {
public:
    struct CarPartTypeInfosPerCategory {
        static void Describe(engine::Fields<CarPartTypeInfosPerCategory>& f) {
            f("carPartInfoContainers", &CarPartTypeInfosPerCategory::carPartInfoContainers);
        }
        /// Position = the part's index within the category.
        std::vector<CarPartInfoContainer> carPartInfoContainers;
    };

    static void Describe(engine::Fields<CarPartInfoAsset>& f) {
        f("car", &CarPartInfoAsset::car);
        f("UniqueID_DONT_MODIFY_DIRECTLY", &CarPartInfoAsset::UniqueID_DONT_MODIFY_DIRECTLY);
        f("Engines", &CarPartInfoAsset::Engines);
        f("Exhausts", &CarPartInfoAsset::Exhausts);
        f("Tires", &CarPartInfoAsset::Tires);
        f("Spoilers", &CarPartInfoAsset::Spoilers);
        f("PaintJobs", &CarPartInfoAsset::PaintJobs);
        f("HoodOrnaments", &CarPartInfoAsset::HoodOrnaments);
        f("FrontBumpers", &CarPartInfoAsset::FrontBumpers);
        f("Accessories", &CarPartInfoAsset::Accessories);
    }

    Car car = Car::Camaro;
    int UniqueID_DONT_MODIFY_DIRECTLY = -1;
    CarPartTypeInfosPerCategory Engines, Exhausts, Tires, Spoilers, PaintJobs, HoodOrnaments, FrontBumpers, Accessories;

    /// The category's entries; null for a value outside the eight categories.
    const std::vector<CarPartInfoContainer>* GetCategory(CarPart part) const;
};
