#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A list of loading-screen tips.
class TipsAsset : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<TipsAsset>& f) { f("tipsArray", &TipsAsset::tipsArray); }

    std::vector<std::string> tipsArray;

    /// One tip drawn at random, or "" when there are none.
    std::string GetRandomTip() const;
};
