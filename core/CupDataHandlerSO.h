#pragma once

#include <vector>

#include "core/CupDataSO.h"
#include "core/CupResults.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The cup definitions, in unlock order, and the running cup.
class CupDataHandlerSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CupDataHandlerSO>& f) { f("cups", &CupDataHandlerSO::cups); }

    std::vector<engine::AssetRef<CupDataSO>> cups;
    CupResults currentCupResults;

    int CupsAmount() const { return static_cast<int>(cups.size()); }
    /// Cup 0 is always open; a later cup once the one before it, or the cup itself, has been won.
    bool IsCupOpen(int cupIndex) const;
    const CupDataSO* GetCupData(int cupIndex) const;
    int GetCupLevelAmount(int cupIndex) const;
};
