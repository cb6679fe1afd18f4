/*
 * Turns side-bar presses into section changes on MyMainMenuHandle and keeps the lit button in step
 * with it. A press only asks the hub to switch; the lighting follows through the
 * MainMenuSwitchAction subscription, so a section changed from elsewhere lights its button too.
 * The bar keeps no section of its own and reads the hub's each time. The switch callback also
 * refreshes the new-events marker, while the cup and endless markers are set by the main menu.
 */
#include "garage/MainMenuSidebar.h"

#include "core/IDailyEvent.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "garage/MainMenuSideButton.h"
#include "garage/MyMainMenuHandle.h"

namespace {

// Calls SetActive only when the state differs, so repeated calls do not switch the object again.
// An unset reference is ignored.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

}  // namespace

void MainMenuSidebar::Describe(engine::Fields<MainMenuSidebar>& f) {
    f("StoreSideButton", &MainMenuSidebar::StoreSideButton);
    f("EventsSideButton", &MainMenuSidebar::EventsSideButton);
    f("LevelsSideButton", &MainMenuSidebar::LevelsSideButton);
    f("MonsterLevelsSideButton", &MainMenuSidebar::MonsterLevelsSideButton);
    f("CupRacingSideButton", &MainMenuSidebar::CupRacingSideButton);
    f("EndlessSideButton", &MainMenuSidebar::EndlessSideButton);
    f("EventsNotFoundMessage", &MainMenuSidebar::EventsNotFoundMessage);
    f("EventsDisabledButton", &MainMenuSidebar::EventsDisabledButton);
    f("newEventsAttentionMarker", &MainMenuSidebar::newEventsAttentionMarker);
    f("newCupsAvailableAttentionMarker", &MainMenuSidebar::newCupsAvailableAttentionMarker);
    f("newEndlessModeAvailableMarker", &MainMenuSidebar::newEndlessModeAvailableMarker);
    f("EventsNotFoundMessage_ShownForSeconds", &MainMenuSidebar::EventsNotFoundMessage_ShownForSeconds);
    f.Method("OnStoreButtonPressed", &MainMenuSidebar::OnStoreButtonPressed);
    f.Method("OnEventsButtonPressed", &MainMenuSidebar::OnEventsButtonPressed);
    f.Method("OnDailyTasksButtonPressed", &MainMenuSidebar::OnDailyTasksButtonPressed);
    f.Method("OnLevelsButtonPressed", &MainMenuSidebar::OnLevelsButtonPressed);
    f.Method("OnRacingCupsButtonPressed", &MainMenuSidebar::OnRacingCupsButtonPressed);
    f.Method("OnMonsterLevelsButtonPressed", &MainMenuSidebar::OnMonsterLevelsButtonPressed);
    f.Method("OnEndlessModeButtonPressed", &MainMenuSidebar::OnEndlessModeButtonPressed);
    f.Method("OnEventsDISABLED_ButtonPressed", &MainMenuSidebar::OnEventsDISABLED_ButtonPressed);
}

// The subscription is made only in OnEnable, whose own highlight call picks up the section set
// here.
void MainMenuSidebar::Awake() {
    if (Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance)
        hub->SwitchToSection(MainMenuSection::LEVEL_SELECTION);
}

void MainMenuSidebar::Start() {
    HighlightCurrentSection();
    Show(EventsNotFoundMessage, false);
    // The marker starts off; the switch callback turns it on when IDailyEvent asks for it.
    Show(newEventsAttentionMarker, false);
}

void MainMenuSidebar::OnEnable() {
    // The callback captures this, so the subscription must not outlive the object. OnDisable
    // resets it, and the next enable makes a new one.
    switched_ = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([this] {
        HighlightCurrentSection();
        Show(newEventsAttentionMarker, IDailyEvent::Instance && IDailyEvent::Instance->ShouldShowNewEventMarker());
    });
    // Catches up with sections switched while the bar was disabled and not subscribed.
    HighlightCurrentSection();
}

void MainMenuSidebar::OnDisable() { switched_.Reset(); }

void MainMenuSidebar::Update() {
    if (EventsDisabledButton && EventsDisabledButton->ActiveSelf()) SetEventsFound(true);
    if (EventsDisabledButton && EventsDisabledButton->ActiveSelf() && EventsNotFoundMessage &&
        EventsNotFoundMessage->ActiveSelf()) {
        eventsNotFoundCounter += engine::Time::DeltaTime();
        if (eventsNotFoundCounter >= EventsNotFoundMessage_ShownForSeconds) Show(EventsNotFoundMessage, false);
    }
}

// Either value also clears the new-events marker, which the next section switch can bring back.
void MainMenuSidebar::SetEventsFound(bool found) {
    Show(EventsDisabledButton, !found);
    Show(EventsNotFoundMessage, false);
    Show(newEventsAttentionMarker, false);
}

// Without a hub the press only makes its click. The lit button is not changed here but by the
// switch callback.
void MainMenuSidebar::SwitchMenuSection(MainMenuSection section) {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    if (Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance) hub->SwitchToSection(section);
}

void MainMenuSidebar::OnEventsDISABLED_ButtonPressed() {
    if (SoundController::Instance) SoundController::Instance->PlayButtonErrorSound();
    eventsNotFoundCounter = 0;
    Show(EventsNotFoundMessage, true);
}

void MainMenuSidebar::SetEndlessAvailableMarker(bool shown) { Show(newEndlessModeAvailableMarker, shown); }

void MainMenuSidebar::SetNewCupsAvailableMarker(bool shown) { Show(newCupsAvailableAttentionMarker, shown); }

void MainMenuSidebar::PressButton(MainMenuSection section) {
    // There is no default case, so a new MainMenuSection value needs its own case here, or
    // pressing it from code does nothing.
    switch (section) {
        case MainMenuSection::LEVEL_SELECTION:
            OnLevelsButtonPressed();
            break;
        case MainMenuSection::EVENTS:
            OnEventsButtonPressed();
            break;
        case MainMenuSection::STORE:
            OnStoreButtonPressed();
            break;
        case MainMenuSection::MONSTER_LEVEL_SELECTION:
            OnMonsterLevelsButtonPressed();
            break;
        case MainMenuSection::CUP_RACING_SELECTION:
            OnRacingCupsButtonPressed();
            break;
        case MainMenuSection::ENDLESS:
            OnEndlessModeButtonPressed();
            break;
        case MainMenuSection::TASKS:
            OnDailyTasksButtonPressed();
            break;
    }
}

void MainMenuSidebar::HighlightCurrentSection() {
    const Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance;
    // Without a hub the levels button is lit, the same section that Awake asks for.
    const MainMenuSection current = hub ? hub->CurrentMainMenuSection : MainMenuSection::LEVEL_SELECTION;
    // TASKS has no entry, so no button is lit while it is the current section. The table holds
    // addresses of the members, so no reference is copied.
    const std::pair<const engine::Ref<MainMenuSideButton>*, MainMenuSection> buttons[] = {
        {&StoreSideButton, MainMenuSection::STORE},
        {&EventsSideButton, MainMenuSection::EVENTS},
        {&LevelsSideButton, MainMenuSection::LEVEL_SELECTION},
        {&MonsterLevelsSideButton, MainMenuSection::MONSTER_LEVEL_SELECTION},
        {&CupRacingSideButton, MainMenuSection::CUP_RACING_SELECTION},
        {&EndlessSideButton, MainMenuSection::ENDLESS},
    };
    for (const auto& [button, section] : buttons) {
        // Each button is set, lit or not, so the one lit before goes out without having to be
        // remembered.
        if (MainMenuSideButton* b = button->Get()) b->SetIsHighlighted(section == current);
    }
}
