#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "level_objects/GameEvent.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Calls its wired response whenever its event is raised, while it is enabled.
class GameEventListener : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameEventListener>& f);

    engine::AssetRef<GameEvent> Event;
    engine::CallbackList Response;

    /// A response that throws is logged and goes no further.
    void OnEventRaised();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
