#pragma once

#include <optional>
#include <vector>

#include "core/Car.h"

/// What a ghost car asks of its car model's part visuals, when the model has
/// them: the garage base off, the ghost tyres on, and for a replay the
/// recorded car's parts.
class ICarVisuals {
public:
    virtual void TogglePalikkapohja(bool on) = 0;
    virtual void SetGhostTires() = 0;
    virtual void Initialize(Car car, const std::optional<std::vector<int>>& carParts) = 0;

protected:
    ~ICarVisuals() = default;
};
