#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "level_objects/IPedalHints.h"

namespace engine {
template <class T>
class Fields;
class Animator;
}  // namespace engine

/// Draws the player's eye to the flip button an auto-rotation zone wants pressed.
class PedalHandlerUi : public engine::Behaviour, public IPedalHints {
public:
    static void Describe(engine::Fields<PedalHandlerUi>& f);

    engine::Ref<engine::Animator> flipBackwardAnimator;
    engine::Ref<engine::Animator> flipForwardAnimator;

    void StartRotationPedalAttentionAnimation(bool backwardPedalInUse) override;
    void StopPedalAnimations() override;

protected:
    /// The zones reach the hints through IPedalHints while this lives.
    void Awake() override;
    void OnDestroy() override;
};
