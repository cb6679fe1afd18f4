#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

class AnimatorSystem;

/// Base of the components the AnimatorSystem steps each frame after the
/// behaviours' Update, while they are enabled and active.
class AnimationPlayer : public Behaviour {
public:
    /// Advances by one frame of `seconds` (already chosen scaled or unscaled).
    virtual void Step(float seconds) = 0;
    virtual bool UsesUnscaledTime() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AnimatorSystem> system_;
};

}  // namespace engine
