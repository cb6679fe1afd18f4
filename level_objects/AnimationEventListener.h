#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// Calls its wired list when an animation event on a clip calls OnAnimationEvent.
class AnimationEventListener : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AnimationEventListener>& f);
    engine::CallbackList onAnimationEvent;
    void OnAnimationEvent() { onAnimationEvent.Invoke(); }
};
