#pragma once

#include <array>

#include "core/Car.h"

/// The garage's car list in display order: every car but the police car, the
/// motorbike and the monster pickup. The garage shows it as GarageUI::CarTypes;
/// the game core walks it too (preloading, key cars).
inline constexpr std::array<Car, 31> GarageCarTypes = {
    Car::Charger,
    Car::Impala,
    Car::Camaro,
    Car::HippieVan,
    Car::Fastback,
    Car::ZerkAstonMartin,
    Car::Pickup,
    Car::Roadrunner,
    Car::Pickup_1954,
    Car::Toronado,
    Car::Pickup_1954_monster,
    Car::Mustang,
    Car::Catalina,
    Car::Bluesmobile,
    Car::Testarossa,
    Car::Bandit,
    Car::Delorean,
    Car::CoolRod,
    Car::HotRod,
    Car::Mercury,
    Car::Vette,
    Car::CorvetteC7,
    Car::Demon,
    Car::Viper,
    Car::FerrariBerlinetta,
    Car::Pantera,
    Car::Ferrari330P4,
    Car::Monster,
    Car::Schoolbus,
    Car::Countach,
    Car::Bugatti,
};
