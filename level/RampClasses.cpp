/*
 * Binds each ramp-related class to a fixed text name in the engine's class registry, in a single
 * call.
 */
#include "level/RampClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level/Coin.h"
#include "level/CreateLoopMesh.h"
#include "level/RampCoins.h"
#include "level/RampCreator.h"
#include "level/RampData.h"
#include "level/RampMaterialSO.h"
#include "level/RoadCreator.h"
#include "level/RoadCreatorReplacer.h"
#include "level/TerrainCreator.h"
#include "level/TriangleStatisticWriter.h"

void RampClasses::Register() {
    // The string is given apart from the type, so a class can be renamed in C++ without touching
    // the data, as long as its string here stays the same.
    engine::ClassRegistry::Register<RampCreator>("RampCreator");
    engine::ClassRegistry::Register<RampData>("RampData");
    engine::ClassRegistry::Register<RampMaterialSO>("RampMaterialSO");
    engine::ClassRegistry::Register<RampCoins>("RampCoins");
    engine::ClassRegistry::Register<Coin>("Coin");
    engine::ClassRegistry::Register<CreateLoopMesh>("CreateLoopMesh");
    engine::ClassRegistry::Register<TerrainCreator>("TerrainCreator");
    engine::ClassRegistry::Register<RoadCreator>("RoadCreator");
    engine::ClassRegistry::Register<RoadCreatorReplacer>("RoadCreatorReplacer");
    engine::ClassRegistry::Register<TriangleStatisticWriter>("TriangleStatisticWriter");
}
