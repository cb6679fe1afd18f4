#include "level/LevelClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level/CarSpot.h"
#include "level/Curve.h"
#include "level/CustomDistanceToGround.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "level/LevelPathToShortTermGoal.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/Goal.h"
#include "ui/GameUI.h"
#include "vehicles/TrackDataManager.h"

void LevelClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<LevelMetaData>("LevelMetaData");
    ClassRegistry::Register<LevelPath>("LevelPath");
    ClassRegistry::Register<LevelPathToShortTermGoal>("LevelPathToShortTermGoal");
    ClassRegistry::Register<Curve>("Curve");
    ClassRegistry::Register<CarSpot>("CarSpot");
    ClassRegistry::Register<CustomDistanceToGround>("CustomDistanceToGround");
    // Markers and screens the level needs before their own subsystems list them.
    ClassRegistry::Register<Goal>("Goal");
    ClassRegistry::Register<Checkpoint>("Checkpoint");
    ClassRegistry::Register<GameUI>("GameUI");
    ClassRegistry::Register<TrackDataManager>("TrackDataManager");
}
