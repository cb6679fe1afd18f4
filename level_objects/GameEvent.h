#pragma once

#include <vector>

#include "engine/scene/SettingsAsset.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine
class GameEventListener;

/// A named event shared by reference between the objects of a level: raising
/// it calls every listener registered with it, the last registered first.
class GameEvent : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<GameEvent>& f);

    void Raise();
    void RegisterListener(GameEventListener* listener);
    /// Removes its first entry; an absent listener is no error.
    void UnregisterListener(GameEventListener* listener);
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    std::vector<GameEventListener*> listeners;
};
