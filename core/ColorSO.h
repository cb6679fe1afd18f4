/*
 * Registers its one field under the key "color" and starts it as white until something sets it.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A settings asset holding one colour.
class ColorSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<ColorSO>& f) { f("color", &ColorSO::color); }

    engine::Color color = engine::Color::white();
};
