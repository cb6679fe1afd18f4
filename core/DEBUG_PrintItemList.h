#pragma once

#include "core/CarPartInfoAsset.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// A developer's id printer: when Print is set, it logs the car's item id and
/// the ids of its engines, tires, spoilers and paint jobs, and clears Print.
class DEBUG_PrintItemList : public engine::Behaviour {
public:
    static void Describe(engine::Fields<DEBUG_PrintItemList>& f) {
        f("Car", &DEBUG_PrintItemList::Car);
        f("Print", &DEBUG_PrintItemList::Print);
        f.Method("PrintNow", &DEBUG_PrintItemList::PrintNow);
    }

    engine::AssetRef<CarPartInfoAsset> Car;
    bool Print = false;

    /// Sets Print: the next frame logs the list.
    void PrintNow() { Print = true; }
    /// The logged text: "carId,engineId,...,tireId,...".
    std::string ItemList() const;

protected:
    void Update() override;
};
