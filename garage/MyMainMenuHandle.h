#pragma once

#include "core/MainMenuHub.h"
#include "core/MainMenuSection.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// The main menu's section hub: the current and the previous section, and
/// the hub's three events (MainMenuHub), every raise of them guarded.
/// Sections change only through SwitchToSection; they are never saved.
class MyMainMenuHandle : public engine::Behaviour, public MainMenuHub {
public:
    static void Describe(engine::Fields<MyMainMenuHandle>& f);

    /// The last created hub.
    static MyMainMenuHandle* Instance;

    MainMenuSection CurrentMainMenuSection = MainMenuSection::LEVEL_SELECTION;
    MainMenuSection PreviousMainMenuSection = MainMenuSection::LEVEL_SELECTION;

    /// Records the previous section when the section changes, then raises
    /// MainMenuSwitchAction, also when it stays (so every listener refreshes).
    void SwitchToSection(MainMenuSection section);
    MainMenuSection CurrentSection() const override { return CurrentMainMenuSection; }

    static void ExecuteMainMenuSwitchAction() { MainMenuSwitchAction.Invoke(); }
    static void ExecuteCarPurchasedAction() { CarPurchasedAction.Invoke(); }
    static void ExecuteGarageToggleAction() { GarageToggleAction.Invoke(); }

protected:
    void Awake() override {
        Instance = this;
        Current = this;
    }
    void OnDestroy() override;
};

}  // namespace Common
