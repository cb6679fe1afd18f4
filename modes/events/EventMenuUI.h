#pragma once

#include <vector>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Text;
}  // namespace engine
class EventLevelInfoUI;

/// The main menu's events page: the three level cards of the day, each open
/// once the one before has been won, and the time left to the next day. It
/// follows the menu hub's sections and closes itself when the day ends.
class EventMenuUI : public engine::Behaviour {
public:
    enum class EventMenuState { Closed = 0, Waiting = 1, Events = 2, Locked = 3 };

    static void Describe(engine::Fields<EventMenuUI>& f);
    static EventMenuUI* Instance;

    engine::Ref<engine::GameObject> ContentAvailableScreen;
    engine::Ref<engine::GameObject> EventsLockedScreen;
    engine::Ref<engine::GameObject> ParentObject;
    engine::Ref<engine::Text> TimeLeftText;

    EventMenuState State = EventMenuState::Closed;
    /// The cards under the page, inactive ones too, in child order.
    std::vector<engine::Ref<EventLevelInfoUI>> eventLevelInfoUIs;
    bool areEventsDisabled = false;

    void OpenEvents();
    void CloseEvents();
    void ToggleMenu(bool enabled);
    void ToggleEventsOpen();
    void DisableEvents();
    void OnExitButtonPressed();
    void OnMainMenuSecionSwitched();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Subscription switched_;
};
