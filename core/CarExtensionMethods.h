#pragma once

#include <string>

#include "core/Car.h"

class CarExtensionMethods {
public:
    /// The display name; the enumerator's name for NumberOfCars and None, the number for any other value.
    static std::string GetName(Car car);
    /// The enumerator's name ("Pickup_1954"), as saves and logs write it; the number for a value outside the
    /// enumeration.
    static std::string GetEnumName(Car car);
    /// The car's item id in the car catalogue (CarDataManager::GetCarItemID); -1 without a catalogue.
    static int GetItemID(Car car);
    /// Monster, Schoolbus and MonsterPickup.
    static bool IsMonsterCar(Car car);
    /// Every car but the police car.
    static bool IsPlayerCar(Car car);
};
