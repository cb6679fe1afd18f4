#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Collider;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that plays its own animation when a car enters (not again while
/// it plays, or ever again with onlyOnce until a revive); a revive freezes it
/// in the first pose of that animation, unless told to ignore revives.
class ActivateAnimation : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ActivateAnimation>& f);

    std::string theAnimationName;
    bool onlyOnce = false;
    bool ignoreCheckpoint = false;

    /// The first layer's state still has some of its first play to go.
    static bool AnimatorIsPlaying(const engine::Animator& animator);
    void OnCheckpoint();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> animator_;
};
