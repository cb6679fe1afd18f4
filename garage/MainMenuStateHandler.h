#pragma once

#include "core/MainMenuSection.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A settings-asset copy of the hub's section rule, without its event. Nothing in the game reads it.
class MainMenuStateHandler : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<MainMenuStateHandler>&) {}

    MainMenuSection CurrentMainMenuSection = MainMenuSection::LEVEL_SELECTION;
    MainMenuSection PreviousMainMenuSection = MainMenuSection::LEVEL_SELECTION;

    void SwitchToSection(MainMenuSection section) {
        if (section != CurrentMainMenuSection) PreviousMainMenuSection = CurrentMainMenuSection;
        CurrentMainMenuSection = section;
    }
};
