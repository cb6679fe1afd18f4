#include "vehicles/VehicleClasses.h"

#include "engine/scene/ClassRegistry.h"

void VehicleClasses::Register() {}
