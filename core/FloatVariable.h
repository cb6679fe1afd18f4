#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A settings asset holding one number: RuntimeValue starts as InitialValue
/// when the asset is loaded and changes only in memory.
class FloatVariable : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<FloatVariable>& f) { f("InitialValue", &FloatVariable::InitialValue); }

    float InitialValue = 0;
    float RuntimeValue = 0;

    void OnLoaded() override { RuntimeValue = InitialValue; }
};
