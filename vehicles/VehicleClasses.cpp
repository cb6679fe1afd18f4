/*
 * Puts the car, driver and effect classes into the engine's class registry, pairing each C++ type
 * with the text name by which data files may refer to it. The single static method holds no state
 * of its own; whatever it records lives in the registry. A file that names one of these classes
 * can therefore be resolved through this list only after the method has run. The class headers are
 * included here and not in VehicleClasses.h, so callers don't depend on them.
 */
#include "vehicles/VehicleClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/ArcadeCarController.h"
#include "vehicles/BikeController.h"
#include "vehicles/CarBodyModel.h"
#include "vehicles/CarCollisionHandler.h"
#include "vehicles/CarController.h"
#include "vehicles/CarEffectController.h"
#include "vehicles/CarFlips.h"
#include "vehicles/CarPartPaintJobChanger.h"
#include "vehicles/CarSoundController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/CollisionForward.h"
#include "vehicles/CopCar.h"
#include "vehicles/DriverAnimations.h"
#include "vehicles/DriverCollisionListener.h"
#include "vehicles/DriverDataSO.h"
#include "vehicles/DriverJolt.h"
#include "vehicles/EngineFlame.h"
#include "vehicles/FlipCoin.h"
#include "vehicles/GhostCarController.h"
#include "vehicles/MotorcycleDriverTestInputs.h"
#include "vehicles/PlaneTireDust.h"
#include "vehicles/PoliceFlash.h"

// A new class needs both its include above and a line here. The type and the text are independent:
// renaming a C++ class leaves its text unchanged, and changing the text breaks data that still
// uses the old one.
void VehicleClasses::Register() {
    engine::ClassRegistry::Register<ArcadeCarController>("ArcadeCarController");
    engine::ClassRegistry::Register<BikeController>("BikeController");
    engine::ClassRegistry::Register<CarBodyModel>("CarBodyModel");
    engine::ClassRegistry::Register<CarController>("CarController");
    engine::ClassRegistry::Register<CarCollisionHandler>("CarCollisionHandler");
    engine::ClassRegistry::Register<CarEffectController>("CarEffectController");
    engine::ClassRegistry::Register<CarFlips>("CarFlips");
    engine::ClassRegistry::Register<CarPartPaintJobChanger>("CarPartPaintJobChanger");
    engine::ClassRegistry::Register<CarSoundController>("CarSoundController");
    engine::ClassRegistry::Register<CarVisualsController>("CarVisualsController");
    engine::ClassRegistry::Register<CollisionForward>("CollisionForward");
    engine::ClassRegistry::Register<DriverCollisionListener>("DriverCollisionListener");
    engine::ClassRegistry::Register<DriverAnimations>("DriverAnimations");
    engine::ClassRegistry::Register<DriverDataSO>("DriverDataSO");
    engine::ClassRegistry::Register<DriverJolt>("DriverJolt");
    engine::ClassRegistry::Register<EngineFlame>("EngineFlame");
    engine::ClassRegistry::Register<FlipCoin>("FlipCoin");
    engine::ClassRegistry::Register<MotorcycleDriverTestInputs>("MotorcycleDriverTestInputs");
    engine::ClassRegistry::Register<PlaneTireDust>("PlaneTireDust");
    // TrackDataManager's GhostCarTemplate carries this component.
    engine::ClassRegistry::Register<GhostCarController>("GhostCarController");
    // The text must keep this exact spelling to match data that uses it.
    engine::ClassRegistry::Register<AiCarBahaviour>("AiCarBahaviour");
    engine::ClassRegistry::Register<CopCar>("CopCar");
    engine::ClassRegistry::Register<PoliceFlash>("PoliceFlash");
}
