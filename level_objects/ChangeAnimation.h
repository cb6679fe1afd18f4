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

/// A trigger that switches its own animation when a car enters (once with
/// onlyOnce); a revive switches back to the basic animation.
class ChangeAnimation : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ChangeAnimation>& f);

    std::string theBasicAnimationName;
    std::string theAnimationNameToChange;
    bool onlyOnce = false;
    bool hasTriggered = false;

    void OnCheckpoint();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> animator_;
};
