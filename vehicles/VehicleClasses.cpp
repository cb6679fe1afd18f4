#include "vehicles/VehicleClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "vehicles/CarBodyModel.h"
#include "vehicles/CarCollisionHandler.h"
#include "vehicles/CarController.h"
#include "vehicles/CarFlips.h"
#include "vehicles/CollisionForward.h"
#include "vehicles/DriverCollisionListener.h"
#include "vehicles/DriverDataSO.h"
#include "vehicles/GhostCarController.h"

void VehicleClasses::Register() {
    engine::ClassRegistry::Register<CarBodyModel>("CarBodyModel");
    engine::ClassRegistry::Register<CarController>("CarController");
    engine::ClassRegistry::Register<CarCollisionHandler>("CarCollisionHandler");
    engine::ClassRegistry::Register<CarFlips>("CarFlips");
    engine::ClassRegistry::Register<CollisionForward>("CollisionForward");
    engine::ClassRegistry::Register<DriverCollisionListener>("DriverCollisionListener");
    engine::ClassRegistry::Register<DriverDataSO>("DriverDataSO");
    engine::ClassRegistry::Register<GhostCarController>("GhostCarController");
}
