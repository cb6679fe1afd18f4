#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Calls its wired list each time it is enabled.
class WiredEventOnEnable : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WiredEventOnEnable>& f);
    engine::CallbackList onEnable;

protected:
    void OnEnable() override { onEnable.Invoke(); }
};
