#pragma once

#include <string>

#include "core/Car.h"

class CarExtensionMethods {
public:
    /// The display name; the enumerator's name for NumberOfCars and None, the number for any other value.
    static std::string GetName(Car car);
    /// Monster, Schoolbus and MonsterPickup.
    static bool IsMonsterCar(Car car);
    /// Every car but the police car.
    static bool IsPlayerCar(Car car);
};
