#pragma once

#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// One cup: its races as stable level indexes, and the key of its stored place.
class CupDataSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CupDataSO>& f) {
        f("levelIDsInCup", &CupDataSO::levelIDsInCup);
        f("CupID", &CupDataSO::CupID);
    }
    std::vector<int> levelIDsInCup;
    int CupID = 0;
};
