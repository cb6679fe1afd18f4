/*
 * Builds a comma-separated list of item ids from a car part asset and logs it on request. Update
 * polls the Print flag, so setting the flag directly or through PrintNow leads to the same single
 * output.
 */
#include "core/DEBUG_PrintItemList.h"

#include <string>

#include "core/MyLog.h"
#include "engine/runtime/Log.h"

std::string DEBUG_PrintItemList::ItemList() const {
    const CarPartInfoAsset* asset = Car.Get();
    if (!asset) return "";
    std::string text = std::to_string(asset->UniqueID_DONT_MODIFY_DIRECTLY);
    // The order here is the order in the text: car 7 with engines 12 and 13 and tire 20 gives
    // "7,12,13,20". A negative id is logged as an error but still listed.
    for (const CarPartInfoAsset::CarPartTypeInfosPerCategory* category :
         {&asset->Engines, &asset->Tires, &asset->Spoilers, &asset->PaintJobs}) {
        for (const CarPartInfoContainer& entry : category->carPartInfoContainers) {
            text += "," + std::to_string(entry.UniqueID_DONT_MODIFY_DIRECTLY);
            if (entry.UniqueID_DONT_MODIFY_DIRECTLY < 0) MyLog::Error("fuu fuu");
        }
    }
    return text;
}

void DEBUG_PrintItemList::Update() {
    if (!Print) return;
    // Cleared before the asset check, so a missing list warns once per request and not on every
    // frame.
    Print = false;
    if (!Car) {
        engine::Log::Warning("DEBUG_PrintItemList: no car part list is set");
        return;
    }
    engine::Log::Info(ItemList());
}
