#include "level_objects/GameEvent.h"

#include <algorithm>
#include <exception>

#include "engine/scene/Fields.h"
#include "level_objects/GameEventListener.h"

void GameEvent::Describe(engine::Fields<GameEvent>& f) { f.Method("Raise", &GameEvent::Raise); }

void GameEvent::Raise() {
    // From the last to the first: a listener that unregisters itself (or one
    // before it) while being called shifts only the entries already called.
    for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(listeners.size())) continue;
        GameEventListener* listener = listeners[static_cast<std::size_t>(i)];
        try {
            listener->OnEventRaised();
        } catch (...) {  // one listener's failure stops no other
        }
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) { listeners.push_back(listener); }

void GameEvent::UnregisterListener(GameEventListener* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}
