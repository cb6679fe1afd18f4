/*
 * Carries out the give-up or revive choice and then destroys the panel's game object. Giving up
 * records an aborted race before the finish dialog opens; reviving closes the panel only from
 * GameUI's callback.
 */
#include "modes/events/EventCheckpointUI.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "modes/events/EventManager.h"
#include "services/MyAndroid.h"
#include "ui/GameUI.h"

void EventCheckpointUI::Describe(engine::Fields<EventCheckpointUI>& f) {
    f.Method("Btn_GiveUp", &EventCheckpointUI::Btn_GiveUp);
    f.Method("Btn_Revive", &EventCheckpointUI::Btn_Revive);
}

void EventCheckpointUI::Start() { Common::MyAndroid::HideIconAd(); }

void EventCheckpointUI::Btn_GiveUp() {
    if (EventManager::Instance) EventManager::Instance->SetRaceFinished(true);
    if (GameUI::Instance) GameUI::Instance->EventLevelFinished();
    Close();
}

void EventCheckpointUI::Btn_Revive() {
    // The panel may be gone when the callback runs, so it holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<EventCheckpointUI> self(this);
    if (GameUI::Instance)
        GameUI::Instance->CheckPointPressed([self] {
            if (EventCheckpointUI* panel = self.Get()) panel->Close();
        });
}

void EventCheckpointUI::Close() { engine::World::Current().Destroy(&gameObject()); }
