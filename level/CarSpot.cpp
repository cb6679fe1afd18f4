#include "level/CarSpot.h"

#include <stdexcept>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IDailyEvent.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/SceneController.h"
#include "core/TestDriveState.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/IInGameScreen.h"

namespace {

bool IsEvent() { return GameManager::Instance && GameManager::Instance->IsEvent; }
bool IsEventRaceOn() { return IDailyEvent::Instance && IDailyEvent::Instance->GetIsRaceOn(); }

void TagRecursively(engine::GameObject& object, const std::string& tag) {
    object.SetTag(tag);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) TagRecursively(t.GetChild(i)->gameObject(), tag);
}

}  // namespace

void CarSpot::Describe(engine::Fields<CarSpot>& f) {
    f("driverData", &CarSpot::driverData);
    f("IsPlayerCar", &CarSpot::IsPlayerCar);
    f("AiName", &CarSpot::AiName);
    f("OverrideCar", &CarSpot::OverrideCar);
    f("OverrideCarType", &CarSpot::OverrideCarType);
    f("EngineForce", &CarSpot::EngineForce);
    f("MaxSpeedKMH", &CarSpot::MaxSpeedKMH);
    f("EngineIndex", &CarSpot::EngineIndex);
    f("PaintIndex", &CarSpot::PaintIndex);
    f("TouchKills", &CarSpot::TouchKills);
}

void CarSpot::Start() {
    if (!IsEvent() || IsEventRaceOn()) {
        CreateCar(true);
        return;
    }
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetEvent(true);
    StartRoutine(WaitForEventRace());
}

engine::Routine CarSpot::WaitForEventRace() {
    while (IsEvent() && !IsEventRaceOn()) co_await engine::WaitForNextFrame{};
    // A race that came on before the level finished loading leaves the spot empty.
    if (SceneController::Instance && SceneController::Instance->IsLevelLoaded()) CreateCar(true);
}

Car CarSpot::CarModel() const {
    if (IsPlayerCar) {
        if (TestDriveState::IsTestDriving) return TestDriveState::TestDriveCar;
        return LocalDataManager::Instance ? static_cast<Car>(LocalDataManager::Instance->CurrentCar()) : Car::Camaro;
    }
    return OverrideCar ? OverrideCarType
                       : (LocalDataManager::Instance ? static_cast<Car>(LocalDataManager::Instance->CurrentCar())
                                                     : Car::Camaro);
}

void CarSpot::CreateCar(bool firstTry) {
    engine::Transform& t = transform();
    if (t.ChildCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
    const Car model = CarModel();
    if (!GameData::Instance) {
        OnTemplate(nullptr, model, firstTry);
        return;
    }
    engine::Ref<CarSpot> self = this;
    GameData::Instance->GetCarTemplateAsync(model, [self, model, firstTry](engine::Template* carTemplate) {
        if (CarSpot* spot = self.Get()) spot->OnTemplate(carTemplate, model, firstTry);
    });
}

void CarSpot::OnTemplate(engine::Template* carTemplate, Car model, bool firstTry) {
    engine::World& world = engine::World::Current();
    engine::GameObject* made = nullptr;
    try {
        if (!carTemplate || !carTemplate->Root()) throw std::runtime_error("no template for the car");
        engine::Transform& t = transform();
        made = world.Instantiate(*carTemplate, t.Position(), t.Rotation(), t.Parent());
        CarController* car = made->GetComponentInChildren<CarController>(true);
        if (!car) throw std::runtime_error("the car template has no CarController");
        ConfigureCar(*made, *car, model);
        created_ = made;
    } catch (const std::exception& e) {
        // A half-made car must not register with the level, nor stay beside the retried one.
        if (made) {
            made->SetActive(false);
            world.Destroy(made);
        }
        if (!firstTry) return;
        MyLog::Error(std::string("EXCEPTION: ") + e.what());
        CreateCar(false);
    }
}

void CarSpot::ConfigureCar(engine::GameObject& root, CarController& car, Car model) {
    auto* visuals = root.GetComponentInChildren<CarVisualsController>(true);
    if (visuals && !IsPlayerCar) visuals->CarType = model;
    car.InitializeCar(IsPlayerCar, model, nullptr);
    if (driverData) car.driverData = driverData;
    if (!IsPlayerCar) car.SetName(AiName.empty() ? DefaultAiName : AiName);
    if (EngineForce > 0) car.EngineForce = EngineForce;
    if (MaxSpeedKMH > 0) car.MaxSpeedKMH = MaxSpeedKMH;
    if (visuals && EngineIndex >= 0) visuals->SetCarPart(CarPart::Engine, EngineIndex);
    if (visuals && PaintIndex >= 0) visuals->SetCarPart(CarPart::Paintjob, PaintIndex);
    SetCarLayerRecursively(root);
    if (TouchKills) TagRecursively(root, "train");
}

void CarSpot::SetCarLayerRecursively(engine::GameObject& object) {
    object.SetLayer(CarLayer);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) SetCarLayerRecursively(t.GetChild(i)->gameObject());
}
