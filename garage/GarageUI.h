#pragma once

#include <array>

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

/// The garage screen. Only what the start-up flow reads exists so far.
class GarageUI : public engine::Behaviour {
public:
    static GarageUI* Instance;
    /// The garage's car list in display order: every car but the police car,
    /// the motorbike and the monster pickup.
    static const std::array<Car, 31> CarTypes;

    bool IsLoadingCar = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};
