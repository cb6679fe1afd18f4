#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A settings asset holding one shared flag: it starts from its authored
/// value each run and is never written back.
class BoolVariable : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<BoolVariable>& f) { f("InitialValue", &BoolVariable::InitialValue); }

    bool InitialValue = false;
    bool RuntimeValue = false;

    void OnLoaded() override { RuntimeValue = InitialValue; }
};
