#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/CarPartData.h"
#include "core/ItemData.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The item catalogue: which id is which car and which part, what every
/// item costs, and what every player owns from the start. Cars and parts
/// share one id space; the owned-item lists of the profile hold these ids.
class CarPartStorageSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CarPartStorageSO>& f) {
        f("KeysParts", &CarPartStorageSO::KeysParts);
        f("ValuesParts", &CarPartStorageSO::ValuesParts);
        f("KeysCars", &CarPartStorageSO::KeysCars);
        f("ValuesCars", &CarPartStorageSO::ValuesCars);
        f("KeysItems", &CarPartStorageSO::KeysItems);
        f("ValuesItems", &CarPartStorageSO::ValuesItems);
        f("DefaultItems", &CarPartStorageSO::DefaultItems);
        f("parseChars", &CarPartStorageSO::parseChars);
    }

    std::vector<int> KeysParts;
    std::vector<CarPartData> ValuesParts;
    std::vector<int> KeysCars;
    std::vector<Car> ValuesCars;
    std::vector<int> KeysItems;
    std::vector<ItemData> ValuesItems;
    std::vector<int> DefaultItems;
    /// 62 distinct letters and digits: the one-character codes of the cars, by position in KeysCars.
    std::string parseChars;

    // The builders log an error for an id listed twice (the first stays) and
    // for a key without a value (it is left out).
    std::map<int, Car> GetCarData() const;
    std::map<int, CarPartData> GetCarPartData() const;
    std::map<int, ItemData> GetItemData() const;
    const std::vector<int>& GetDefaultItems() const { return DefaultItems; }

    /// The one-character code of a car id; "q" when the id is not a car's.
    std::string GetCharAccordingToCar(int id) const;
    /// The car ids of a text of codes; characters that name no car are skipped.
    std::vector<int> GetCarListAccordinToString(const std::string& text) const;
    void TestPrintAllCharsForCar() const;
};
