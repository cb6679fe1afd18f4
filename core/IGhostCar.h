#pragma once

/// What the shared car lookup asks of a ghost car, which lives above core:
/// whether it stands for the player's own run (a replay) rather than a ghost.
class IGhostCar {
public:
    virtual bool GetIsReplayCar() const = 0;

protected:
    ~IGhostCar() = default;
};
