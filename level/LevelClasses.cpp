/*
 * Ties names to level classes in the engine's registry, so that a class can be found by the name
 * written in data, then hands on to EnvironmentClasses for its own set.
 */
#include "level/LevelClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level/CarSpot.h"
#include "level/Checkpoint.h"
#include "level/Curve.h"
#include "level/CustomDistanceToGround.h"
#include "level/EnvironmentClasses.h"
#include "level/Goal.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "level/LevelPathToShortTermGoal.h"
#include "level/SceneLightsToggler.h"
#include "vehicles/TrackDataManager.h"

void LevelClasses::Register() {
    using engine::ClassRegistry;
    // The string, not the C++ type name, is what data refers to, so renaming a class should leave
    // its string alone.
    ClassRegistry::Register<LevelMetaData>("LevelMetaData");
    ClassRegistry::Register<LevelPath>("LevelPath");
    ClassRegistry::Register<LevelPathToShortTermGoal>("LevelPathToShortTermGoal");
    ClassRegistry::Register<Curve>("Curve");
    ClassRegistry::Register<CarSpot>("CarSpot");
    ClassRegistry::Register<CustomDistanceToGround>("CustomDistanceToGround");
    // The markers of a level and the ghost manager it starts.
    ClassRegistry::Register<Goal>("Goal");
    ClassRegistry::Register<Checkpoint>("Checkpoint");
    ClassRegistry::Register<TrackDataManager>("TrackDataManager");
    ClassRegistry::Register<SceneLightsToggler>("SceneLightsToggler");
    EnvironmentClasses::Register();
}
