#include "garage/GarageUI.h"

GarageUI* GarageUI::Instance = nullptr;

const std::array<Car, 31> GarageUI::CarTypes = {Car::Charger,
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
                                                Car::Bugatti};

void GarageUI::Awake() {
    if (!Instance) Instance = this;
}

void GarageUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
