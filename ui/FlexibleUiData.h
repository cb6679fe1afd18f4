#pragma once

#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "ui/FlexibleTextData.h"

/// The text skins of the game, one per text type.
class FlexibleUiData : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<FlexibleUiData>& f) {
        f("flexibleUiTextDatas", &FlexibleUiData::flexibleUiTextDatas);
    }

    std::vector<engine::AssetRef<FlexibleTextData>> flexibleUiTextDatas;

    /// The first skin of that type, or null.
    const FlexibleTextData* GetTextData(UiTextType textType) const {
        for (const auto& d : flexibleUiTextDatas)
            if (d.Get() && d->textType == textType) return d.Get();
        return nullptr;
    }
};
