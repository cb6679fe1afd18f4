/*
 * Describes the look of one kind of text as a settings asset. FlexibleUiData finds it by textType,
 * and FlexibleUIText copies its values onto the text and shadow components.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"
#include "ui/UiTextType.h"

/// The skin of one kind of text: font, style, colour and shadow.
class FlexibleTextData : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<FlexibleTextData>& f) {
        f("textType", &FlexibleTextData::textType);
        f("font", &FlexibleTextData::font);
        f("fontStyle", &FlexibleTextData::fontStyle);
        f("fontColor", &FlexibleTextData::fontColor);
        f("useShadow", &FlexibleTextData::useShadow);
        f("shadowColor", &FlexibleTextData::shadowColor);
        f("shadowDistance", &FlexibleTextData::shadowDistance);
    }

    // The lookup key: when two listed skins share a type, the first one wins.
    UiTextType textType = UiTextType::Default;
    /// None keeps the text's own font.
    engine::AssetRef<engine::Font> font;
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
    engine::Color fontColor = engine::Color::white();
    bool useShadow = false;
    // Half-transparent black. It is copied to the shadow even when useShadow is false, but the
    // shadow is then disabled.
    engine::Color shadowColor{0, 0, 0, 0.5f};
    engine::Vector2 shadowDistance{1, -1};
};
