/*
 * Ties a wired response to a shared event: enabling registers the listener, disabling or
 * destroying removes it, and a raise invokes the response.
 */
#include "level_objects/GameEventListener.h"

#include <exception>
#include <string>

#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void GameEventListener::Describe(engine::Fields<GameEventListener>& f) {
    f("Event", &GameEventListener::Event)("Response", &GameEventListener::Response);
}

void GameEventListener::OnEnable() {
    if (GameEvent* e = Event.Get()) e->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (GameEvent* e = Event.Get()) e->UnregisterListener(this);
}

// May follow OnDisable; removing an absent listener does nothing.
void GameEventListener::OnDestroy() {
    if (GameEvent* e = Event.Get()) e->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() {
    try {
        Response.Invoke();
    } catch (const std::exception& ex) {
        MyLog::Error("Error: " + gameObject().Name() + " | " + ex.what());
    } catch (...) {
        // Logged here because GameEvent::Raise swallows whatever reaches it without a message.
        MyLog::Error("Error: " + gameObject().Name() + " | unknown error");
    }
}
