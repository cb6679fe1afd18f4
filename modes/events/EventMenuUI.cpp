/*
 * Opens, fills and closes the events page, driven by the menu hub's section switches and the frame
 * update. Opening takes the day's cards from EventManager, lends them to EventRankManager for the
 * ranks and stores what the player has seen. State ties the paths together: the countdown runs
 * only in Events, and a section switch closes the page unless it is already Closed. When the day
 * runs out, Update reloads the event and finishes closing one update later.
 */
#include "modes/events/EventMenuUI.h"

#include <chrono>
#include <vector>

#include "core/ExtensionMehtods.h"
#include "core/GameManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "garage/MyMainMenuHandle.h"
#include "modes/events/EventLevelInfoUI.h"
#include "modes/events/EventManager.h"
#include "services/EventRankManager.h"

EventMenuUI* EventMenuUI::Instance = nullptr;

void EventMenuUI::Describe(engine::Fields<EventMenuUI>& f) {
    f("ContentAvailableScreen", &EventMenuUI::ContentAvailableScreen);
    f("EventsLockedScreen", &EventMenuUI::EventsLockedScreen);
    f("ParentObject", &EventMenuUI::ParentObject);
    f("TimeLeftText", &EventMenuUI::TimeLeftText);
    f.Method("OpenEvents", &EventMenuUI::OpenEvents);
    f.Method("CloseEvents", &EventMenuUI::CloseEvents);
    f.Method("ToggleEventsOpen", &EventMenuUI::ToggleEventsOpen);
    f.Method("OnExitButtonPressed", &EventMenuUI::OnExitButtonPressed);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void EventMenuUI::Awake() {
    Instance = this;
    std::vector<EventLevelInfoUI*> cards;
    GetComponentsInChildren(cards, true);
    eventLevelInfoUIs.clear();
    for (EventLevelInfoUI* card : cards) eventLevelInfoUIs.emplace_back(card);
}

void EventMenuUI::OnDestroy() {
    // The rank manager was handed plain pointers to the cards, so slots 0 to 2 are cleared here;
    // otherwise they could point at destroyed cards.
    if (Common::EventRankManager* ranks = Common::EventRankManager::Instance) {
        for (int k = 0; k < 3; ++k) ranks->SetCard(k, nullptr);
    }
    if (Instance == this) Instance = nullptr;
}

void EventMenuUI::Start() {
    // A section switch may have opened the page before Start runs; hiding it whatever the State
    // would undo that.
    if (State == EventMenuState::Closed) SetActive(ParentObject, false);
}

void EventMenuUI::OnEnable() {
    switched_ = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([this] { OnMainMenuSecionSwitched(); });
}

void EventMenuUI::OnDisable() { switched_.Reset(); }

void EventMenuUI::OnMainMenuSecionSwitched() {
    const Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance;
    if (hub && hub->CurrentMainMenuSection == MainMenuSection::EVENTS) {
        OpenEvents();
    } else if (State != EventMenuState::Closed) {
        CloseEvents();
    }
}

void EventMenuUI::OpenEvents() {
    SetActive(ParentObject, true);
    EventManager* events = EventManager::Instance;
    // A missing manager counts as locked. The return comes before any card, seen mark or rank is
    // touched, and State Locked keeps Update from running the countdown.
    if (!events || !events->AreEventsUnlocked) {
        State = EventMenuState::Locked;
        SetActive(ContentAvailableScreen, false);
        SetActive(EventsLockedScreen, true);
        return;
    }
    const auto cards = events->GetEventInfo();
    if (!cards) {
        MyLog::Error("wtf?");
        return;
    }
    int highest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The first card is open from the start; a later one needs a win on its predecessor. With
        // wins {true, false, false}, cards 0 and 1 are clickable and highest ends as 1.
        const bool clickable = i == 0 || (*cards)[i - 1].HasWon;
        if (clickable) highest = static_cast<int>(i);
        if (i < eventLevelInfoUIs.size()) {
            if (EventLevelInfoUI* card = eventLevelInfoUIs[i].Get()) {
                card->SetLevel((*cards)[i], clickable);
                card->SetLevelConnector((*cards)[i].HasWon, i == 2);
            }
        }
    }
    // The stored index only grows: each card's unlock shows once ever.
    if (OptionsHelper::LatestOpenedEventIndex() < highest) {
        // With 0 stored and highest 1, card 1 animates and 1 is stored. A jump from 0 to 2
        // animates card 2 only.
        if (static_cast<std::size_t>(highest) < eventLevelInfoUIs.size()) {
            if (EventLevelInfoUI* card = eventLevelInfoUIs[static_cast<std::size_t>(highest)].Get())
                card->StartButtonUnlocksAnimation();
        }
        OptionsHelper::SetLatestOpenedEventIndex(highest);
    }
    OptionsHelper::SetLatestSeenEventID(events->EventID);
    events->TakeCarSprites();
    if (Common::EventRankManager* ranks = Common::EventRankManager::Instance) {
        // The rank client may come up after the menu: the cards are handed over at each opening.
        for (std::size_t k = 0; k < eventLevelInfoUIs.size() && k < 3; ++k)
            ranks->SetCard(static_cast<int>(k), eventLevelInfoUIs[k].Get());
        ranks->OnCheckRank({events->levelIndexes.begin(), events->levelIndexes.end()});
    }
    State = EventMenuState::Events;
    SetActive(ContentAvailableScreen, true);
    SetActive(EventsLockedScreen, false);
}

void EventMenuUI::CloseEvents() {
    State = EventMenuState::Closed;
    SetActive(ParentObject, false);
    if (GameManager* game = GameManager::Instance) game->SetEventRaceFinished();
}

void EventMenuUI::ToggleMenu(bool enabled) { SetActive(ParentObject, enabled); }

void EventMenuUI::ToggleEventsOpen() {
    if (State == EventMenuState::Closed) {
        OpenEvents();
    } else {
        CloseEvents();
    }
}

// Hides the page at once but leaves State alone; the flag makes the next Update do the full close,
// including the call to GameManager.
void EventMenuUI::DisableEvents() {
    SetActive(ParentObject, false);
    areEventsDisabled = true;
}

void EventMenuUI::OnExitButtonPressed() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    // Closing first sets State to Closed, so a switch notice that follows does not close the page
    // a second time.
    CloseEvents();
    if (Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance)
        hub->SwitchToSection(MainMenuSection::LEVEL_SELECTION);
}

void EventMenuUI::Update() {
    // Handled before the day-end test: once State is Closed, the same expired day cannot trigger a
    // second reload.
    if (areEventsDisabled) {
        areEventsDisabled = false;
        CloseEvents();
    }
    if (State != EventMenuState::Events) return;
    EventManager* events = EventManager::Instance;
    if (!events) return;
    const double left = events->EventEnds - events->Now();
    if (TimeLeftText) {
        // In the update where the day ends, left is already negative: -500 ms is shown as 0.
        TimeLeftText->text = "剩余时间 " + ExtensionMehtods::GetTimeRemaingString(
                                               std::chrono::milliseconds(static_cast<long long>(left > 0 ? left : 0)));
    }
    if (events->IsEventEnded()) {
        events->ReloadEvent();
        DisableEvents();
    }
}
