#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The player names the change-name panel refuses: lower-case words, each
/// matched whole against the lower-case name.
class BannedNamesSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<BannedNamesSO>& f) { f("names", &BannedNamesSO::names); }
    std::vector<std::string> names;
};
