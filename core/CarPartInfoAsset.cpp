/*
 * Maps a part category to the matching list of the asset.
 */
#include "core/CarPartInfoAsset.h"

// The pointer leads into this asset, so it must not outlive it. A category without parts gives an
// empty list, not null, which lets callers tell it from an unknown category.
const std::vector<CarPartInfoContainer>* CarPartInfoAsset::GetCategory(CarPart part) const {
    switch (part) {
        case CarPart::Engine:
            return &Engines.carPartInfoContainers;
        case CarPart::Paintjob:
            return &PaintJobs.carPartInfoContainers;
        case CarPart::Spoiler:
            return &Spoilers.carPartInfoContainers;
        case CarPart::Exhaust:
            return &Exhausts.carPartInfoContainers;
        case CarPart::Tire:
            return &Tires.carPartInfoContainers;
        case CarPart::HoodOrnament:
            return &HoodOrnaments.carPartInfoContainers;
        case CarPart::FrontBumper:
            return &FrontBumpers.carPartInfoContainers;
        case CarPart::Accessories:
            return &Accessories.carPartInfoContainers;
    }
    return nullptr;
}
