#pragma once

#include "core/FailReason.h"
#include "core/ILevelRun.h"
#include "engine/math/Vector3.h"

class CarController;

/// The level as a car reports to it, on top of what every lower folder reads
/// of the level run: registration, deaths, the goal, checkpoints and flips.
/// The level controller fills the slot where it becomes the single instance.
class ICarLevel : public ILevelRun {
public:
    /// The level controller, or none.
    static inline ICarLevel* Instance = nullptr;

    /// Registers a spawned car: the player car or an opponent.
    virtual void SetCar(CarController* car) = 0;
    virtual void SetPlayerDead(FailReason reason) = 0;
    virtual void SetNonPlayerCarDead(CarController* car) = 0;
    virtual void SetGoalReached(CarController* car, bool isForced) = 0;
    virtual void SetCheckointReachedForAnalytics(engine::Vector3 position) = 0;
    virtual void OnFlipDone(bool wasBackflip, int degree) = 0;

    /// The registered player car, or none.
    virtual CarController* GetPlayerCar() const = 0;
    /// The race clock that goes on after a victory, which ghosts drive by.
    virtual float GetGhostTime() const = 0;
    /// The level's target time in seconds, from the level table.
    virtual float GetTargetTime() const = 0;
    /// The finished run's drive is to be kept as the level's ghost.
    virtual bool GetShouldSaveGhost() const = 0;

protected:
    ~ICarLevel() = default;
};
