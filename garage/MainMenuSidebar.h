#pragma once

#include "core/MainMenuSection.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

class MainMenuSideButton;

/// The main menu's side bar: one button per section, the lit one showing
/// the section on screen, and the markers of new content.
class MainMenuSidebar : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MainMenuSidebar>& f);

    engine::Ref<MainMenuSideButton> StoreSideButton;
    engine::Ref<MainMenuSideButton> EventsSideButton;
    engine::Ref<MainMenuSideButton> LevelsSideButton;
    engine::Ref<MainMenuSideButton> MonsterLevelsSideButton;
    engine::Ref<MainMenuSideButton> CupRacingSideButton;
    engine::Ref<MainMenuSideButton> EndlessSideButton;
    engine::Ref<engine::GameObject> EventsNotFoundMessage;
    engine::Ref<engine::GameObject> EventsDisabledButton;
    engine::Ref<engine::GameObject> newEventsAttentionMarker;
    engine::Ref<engine::GameObject> newCupsAvailableAttentionMarker;
    engine::Ref<engine::GameObject> newEndlessModeAvailableMarker;
    float EventsNotFoundMessage_ShownForSeconds = 2;
    float eventsNotFoundCounter = 0;

    // The buttons: each plays the click sound and switches the hub's section.
    void OnStoreButtonPressed() { SwitchMenuSection(MainMenuSection::STORE); }
    void OnEventsButtonPressed() { SwitchMenuSection(MainMenuSection::EVENTS); }
    void OnDailyTasksButtonPressed() { SwitchMenuSection(MainMenuSection::TASKS); }
    void OnLevelsButtonPressed() { SwitchMenuSection(MainMenuSection::LEVEL_SELECTION); }
    void OnRacingCupsButtonPressed() { SwitchMenuSection(MainMenuSection::CUP_RACING_SELECTION); }
    void OnMonsterLevelsButtonPressed() { SwitchMenuSection(MainMenuSection::MONSTER_LEVEL_SELECTION); }
    void OnEndlessModeButtonPressed() { SwitchMenuSection(MainMenuSection::ENDLESS); }
    void OnEventsDISABLED_ButtonPressed();
    void SetEndlessAvailableMarker(bool shown);
    void SetNewCupsAvailableMarker(bool shown);
    /// Presses the button of a section as the player would (the unlock spotlights use it).
    void PressButton(MainMenuSection section);
    void SetEventsFound(bool found);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SwitchMenuSection(MainMenuSection section);
    void HighlightCurrentSection();

    engine::Subscription switched_;
};
