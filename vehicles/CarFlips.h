#pragma once

#include "engine/math/Vector3.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CarController;

/// Counts the forward and backward flips the player's car makes in the air
/// and announces each one with its rank within the jump.
class CarFlips final : public engine::Behaviour {
public:
    /// Coins a flip of this rank in one jump pays.
    static int GetCoinRewardFromFlip(int degree);

    /// Counts one more flip in the current jump and announces it.
    void SetFlip(bool isBackflip);
    /// Advances the flip tracking by one pitch reading (degrees, -180..180,
    /// positive with the nose up); the frame update feeds it.
    void TrackPitch(float angle);
    /// The pitch (degrees, -180..180, positive with the nose up) of a car
    /// pointing along `forward`, measured in the vertical plane of the level
    /// direction `reference`.
    static float PitchAgainst(const engine::Vector3& forward, const engine::Vector3& reference);

    int NumberOfForwardFlips() const { return numberOfForwardFlips_; }
    int NumberOfBackFlips() const { return numberOfBackFlips_; }

    /// Raised for every completed flip: (isBackflip, rank in the jump).
    engine::Event<bool, int> OnFlip;

    engine::Ref<CarController> car;
    /// 0 none under way, 1 a backward flip has started, 2 a forward flip has started.
    int flipStatus = 0;
    float previousAngle = 0;
    /// Flips completed in the current jump.
    int degree = 0;

protected:
    void Start() override;
    void Update() override;

private:
    /// The car's pitch against the level's direction, -180..180.
    float PitchAngle(const CarController& controller) const;

    int numberOfForwardFlips_ = 0;
    int numberOfBackFlips_ = 0;
};
