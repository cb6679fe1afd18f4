/*
 * Shows or hides enabledParent according to the main menu's current section. OnEnable subscribes
 * to section switches and OnDisable drops the subscription, so the callback, which holds this
 * object's pointer, is registered only in between.
 */
#include "garage/EnableBasedOnMainMenuState.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "garage/MyMainMenuHandle.h"

void EnableBasedOnMainMenuState::Describe(engine::Fields<EnableBasedOnMainMenuState>& f) {
    f("enabledIfThisState", &EnableBasedOnMainMenuState::enabledIfThisState);
    f("enabledParent", &EnableBasedOnMainMenuState::enabledParent);
}

void EnableBasedOnMainMenuState::OnEnable() {
    switched_ = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([this] { OnMainMenuSwitch(); });
    // Switches made while this was disabled went unheard, so the state is brought up to date now.
    OnMainMenuSwitch();
}

void EnableBasedOnMainMenuState::OnDisable() { switched_.Reset(); }

void EnableBasedOnMainMenuState::OnMainMenuSwitch() {
    const Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance;
    // Without a hub the section is unknown, and the object stays as it is.
    if (!hub || !enabledParent) return;
    const bool shown = hub->CurrentMainMenuSection == enabledIfThisState;
    if (enabledParent->ActiveSelf() != shown) enabledParent->SetActive(shown);
}
