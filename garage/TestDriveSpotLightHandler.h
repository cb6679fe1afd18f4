#pragma once

#include <array>

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The day's spotlight car for the garage's test drive.
class TestDriveSpotLightHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TestDriveSpotLightHandler>& f);

    static TestDriveSpotLightHandler* Instance;
    static constexpr std::array<Car, 6> CarsAvailableForSpotlight = {
        Car::Schoolbus, Car::Delorean, Car::Mustang, Car::CorvetteC7, Car::Bugatti, Car::Pickup_1954_monster};

    /// The list entry at the day number modulo its length (a day before the
    /// first counts back from the end, so every number has a car).
    static Car GetCarFromListByDayNumber(int dayNumber);
    static bool IsCarIncludedInSpotLightCarsList(Car carType);

protected:
    void Awake() override;
    void OnDestroy() override;
};
