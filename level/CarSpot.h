#pragma once

#include <string>

#include "core/Car.h"
#include "core/GameLayers.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "vehicles/DriverDataSO.h"

class CarController;
namespace engine {
class GameObject;
class Template;
}  // namespace engine

/// Where a car starts in a level: on its first frame it makes the player's
/// car (the profile's current car, or the test-drive car) or an opponent with
/// its own model, name, driver and tuning. The player's spot is also the
/// start of the level path.
class CarSpot : public engine::Behaviour {
public:
    /// The layer of every car.
    static constexpr int CarLayer = GameLayers::Car;
    /// The name an opponent gets when the spot names none.
    static constexpr const char* DefaultAiName = "LISÄÄ NIMI";

    static void Describe(engine::Fields<CarSpot>& f);

    engine::AssetRef<DriverDataSO> driverData;
    bool IsPlayerCar = true;
    std::string AiName;
    bool OverrideCar = false;
    Car OverrideCarType = Car::Camaro;
    /// Above 0: replaces the car's engine force.
    float EngineForce = -1;
    /// Above 0: replaces the car's top speed.
    float MaxSpeedKMH = -1;
    /// 0 or above: the engine part shown on the car.
    int EngineIndex = -1;
    /// 0 or above: the paint job shown on the car.
    int PaintIndex = -1;
    /// The car kills the player on contact (tagged like a train).
    bool TouchKills = false;
    /// 0 or above: the computer driver's kind (AiCarBahaviour::AiCarBehaviourType) the car gets.
    int AiBehaviour = -1;

    DriverDataSO* GetDriverData() const { return driverData.Get(); }
    /// The model this spot makes.
    Car CarModel() const;
    /// Makes the car; a failed first try is retried once.
    void CreateCar(bool firstTry);
    /// The car this spot made, or null.
    engine::GameObject* CreatedCar() const { return created_.Get(); }

    static void SetCarLayerRecursively(engine::GameObject& object);
    /// A police car's light bar (two flashing lights) and siren loop.
    static void AddPoliceLights(CarController& car);

protected:
    void Start() override;
    /// Sets the new car up; throws on a failure, which undoes the car.
    virtual void ConfigureCar(engine::GameObject& root, CarController& car, Car model);

private:
    void OnTemplate(engine::Template* carTemplate, Car model, bool firstTry);
    engine::Routine WaitForEventRace();

    engine::Ref<engine::GameObject> created_;
};
