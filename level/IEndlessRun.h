#pragma once

/// The endless run's score, missions and statistics as the level controller
/// and the in-game screen reach them. The endless score manager fills the
/// slot while it lives; without it nothing is scored.
class IEndlessRun {
public:
    /// The endless score manager, or none.
    static inline IEndlessRun* Instance = nullptr;

    /// A flip of the player car; `degree` is its number within the airtime.
    virtual void OnFlip(bool backflip, int degree) = 0;
    /// A pass through a flame wheel.
    virtual void OnFlameWheel() = 0;
    virtual float PointMultiplier() const = 0;
    /// `amount` times the multiplier, to the nearest whole number.
    virtual int GetPointsWithCurrentMultiplier(float amount) const = 0;
    virtual float Points() const = 0;
    virtual float PointsFromDistanceDuringRun() const = 0;

protected:
    ~IEndlessRun() = default;
};
