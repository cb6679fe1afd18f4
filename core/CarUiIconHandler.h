#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/PictureListSO.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Sprite.h"

/// One car's icon: a picture of the list by name.
struct CarIcon {
    static void Describe(engine::Fields<CarIcon>& f) {
        f("carType", &CarIcon::carType);
        f("carIcon", &CarIcon::carIcon);
    }
    Car carType = Car::Camaro;
    std::string carIcon;
};

/// The car icons of the car buttons, the spotlight and the in-level test-drive offer.
class CarUiIconHandler : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CarUiIconHandler>& f) {
        f("pictures", &CarUiIconHandler::pictures);
        f("carIcons", &CarUiIconHandler::carIcons);
    }

    engine::AssetRef<PictureListSO> pictures;
    std::vector<CarIcon> carIcons;

    /// The picture of the first entry of the car; null when none matches or that entry has none.
    std::shared_ptr<engine::Sprite> GetCarIconSpriteOrNullByCarType(Car c) const {
        for (const CarIcon& icon : carIcons) {
            if (icon.carType != c) continue;
            if (icon.carIcon.empty() || !pictures) return nullptr;
            return pictures->Get(icon.carIcon);
        }
        return nullptr;
    }
};
