#pragma once

#include <vector>

#include "core/Car.h"

/// A car's own set-up, as the game core reaches it on a copy of a car template
/// that it places itself (the photo car): the car controller implements it and
/// is found on the copy among its components.
class ICarSetUp {
public:
    /// Sets the car up as the given model with those parts fitted (item ids).
    virtual void InitializeCar(bool isPlayer, Car carType, const std::vector<int>* parts) = 0;
    /// Places the tyre models as if the springs were compressed this far (0..1).
    virtual void OverrideTireCompression(float compression01) = 0;

protected:
    ~ICarSetUp() = default;
};
