#pragma once

/// The in-game screen's flip-button hints, for the zones that want a flip
/// pressed. The pedal handler of the in-game screen fills the slot while it lives.
class IPedalHints {
public:
    /// The hints, or none.
    static inline IPedalHints* Instance = nullptr;

    virtual void StartRotationPedalAttentionAnimation(bool backwardPedalInUse) = 0;
    virtual void StopPedalAnimations() = 0;

protected:
    ~IPedalHints() = default;
};
