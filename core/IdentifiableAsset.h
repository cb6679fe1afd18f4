#pragma once

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The base of settings assets that carry a stable id of their own (the daily tasks).
class IdentifiableAsset : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<IdentifiableAsset>& f) {
        f("Id", &IdentifiableAsset::Id);
        f("isCard", &IdentifiableAsset::isCard);
    }

    std::string Id;
    bool isCard = false;
};
