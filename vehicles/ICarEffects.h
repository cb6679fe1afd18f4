#pragma once

/// What a ghost car asks of its car model's effects, when the model has them.
class ICarEffects {
public:
    virtual void StopAllEffects() = 0;

protected:
    ~ICarEffects() = default;
};
