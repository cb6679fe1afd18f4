#pragma once

#include <vector>

#include "core/CupDataSO.h"
#include "core/CupResults.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The cup definitions and the running cup. Until cups keep their places,
/// only the first cup is open.
class CupDataHandlerSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CupDataHandlerSO>& f) { f("cups", &CupDataHandlerSO::cups); }

    std::vector<engine::AssetRef<CupDataSO>> cups;
    CupResults currentCupResults;

    bool IsCupOpen(int cupIndex) const { return cupIndex == 0 && GetCupData(cupIndex) != nullptr; }
    const CupDataSO* GetCupData(int cupIndex) const;
    int GetCupLevelAmount(int cupIndex) const;
};
