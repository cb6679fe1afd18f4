/*
 * Makes one car at the spot's place and sets it up as the player's or an opponent's. Start either
 * creates it at once or, in an event whose race isn't on, waits for the race. CreateCar picks the
 * model and asks for its template, which may arrive later; OnTemplate then instantiates it and
 * calls ConfigureCar. Failures in these last two steps are thrown, so one catch removes the
 * unfinished car and starts the single retry.
 */
#include "level/CarSpot.h"

#include <stdexcept>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IDailyEvent.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/SceneController.h"
#include "core/TestDriveState.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CarController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/CopCar.h"
#include "vehicles/IInGameScreen.h"
#include "vehicles/PoliceFlash.h"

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
    f("AiBehaviour", &CarSpot::AiBehaviour);
}

void CarSpot::Start() {
    if (!IsEvent() || IsEventRaceOn()) {
        CreateCar(true);
        return;
    }
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetEvent(true);
    StartRoutine(WaitForEventRace());
}

// Also stops waiting when the event itself ends, and the car is then made as in an ordinary level.
engine::Routine CarSpot::WaitForEventRace() {
    while (IsEvent() && !IsEventRaceOn()) co_await engine::WaitForNextFrame{};
    // A race that came on before the level finished loading leaves the spot empty.
    if (SceneController::Instance && SceneController::Instance->IsLevelLoaded()) CreateCar(true);
}

// A test drive changes the player's spot only. An opponent without an override drives the
// profile's current car, and Camaro stands in when there is no profile data.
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
    // Hides the spot's own child; the car is made under the spot's parent, so a retry can't hide a
    // car here.
    if (t.ChildCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
    const Car model = CarModel();
    if (!GameData::Instance) {
        // Without game data the null template takes the ordinary failure path, retry included.
        OnTemplate(nullptr, model, firstTry);
        return;
    }
    // The spot may be destroyed before the template arrives; the reference then gives null, where
    // a captured this would dangle.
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
        // Recorded only after the setup has passed, so CreatedCar never hands out a half-made car.
        created_ = made;
    } catch (const std::exception& e) {
        // A half-made car must not register with the level, nor stay beside the retried one.
        if (made) {
            made->SetActive(false);
            world.Destroy(made);
        }
        // The second failure ends the chain; without this check a missing template would be asked
        // for endlessly.
        if (!firstTry) return;
        MyLog::Error(std::string("EXCEPTION: ") + e.what());
        CreateCar(false);
    }
}

// Tuning comes after InitializeCar so that the spot's values win over those set there. Force and
// speed replace the car's own only above 0, while part indices count from 0, so 0 picks a part and
// -1 keeps the car's own. An exception from here makes OnTemplate discard the car.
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
    if (!IsPlayerCar && AiBehaviour >= 0) {
        auto* ai = car.gameObject().AddComponent<AiCarBahaviour>();
        ai->BehaviourType = static_cast<AiCarBahaviour::AiCarBehaviourType>(AiBehaviour);
    }
    // The spot's ancestors decide this, not the car's model: a spot placed under a CopCar gives
    // its car lights.
    if (GetComponentInParent<CopCar>(true)) AddPoliceLights(car);
}

void CarSpot::SetCarLayerRecursively(engine::GameObject& object) {
    object.SetLayer(CarLayer);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) SetCarLayerRecursively(t.GetChild(i)->gameObject());
}

void CarSpot::AddPoliceLights(CarController& car) {
    // A red and a blue light on the roof, out of step by half a pulse.
    const struct {
        const char* name;
        engine::Color color;
        float x;
        float opacity;
    } lights[] = {{"PoliceFlashRed", engine::Color(1.0f, 0.15f, 0.1f), -0.45f, 1.0f},
                  {"PoliceFlashBlue", engine::Color(0.15f, 0.35f, 1.0f), 0.45f, 0.0f}};
    for (const auto& l : lights) {
        engine::GameObject* light = engine::GameObject::Create(l.name);
        // Parented without keeping the world pose, so the position and scale below are in the
        // car's own frame.
        light->transform().SetParent(&car.transform(), false);
        light->transform().SetLocalPosition(engine::Vector3(l.x, 1.75f, -0.25f));
        light->transform().SetLocalScale(engine::Vector3(0.45f, 0.45f, 0.45f));
        light->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Quad;
        // Each light has its own material, as the two differ in colour.
        auto material = std::make_shared<engine::Material>();
        material->name = l.name;
        material->color = l.color;
        material->unlit = true;
        material->fog = false;
        material->transparent = true;
        light->AddComponent<engine::MeshRenderer>()->sharedMaterials.emplace_back(material);
        auto* flash = light->AddComponent<PoliceFlash>();
        flash->opacity = l.opacity;
        // Opacity 1 gives direction 1 and opacity 0 gives -1, so the two lights start as
        // opposites.
        flash->opacityDir = l.opacity > 0.5f ? 1.0f : -1.0f;
        // ConfigureCar sets the car's layers before the lights exist, so each light needs its own
        // call.
        light->SetLayer(CarLayer);
    }
}
