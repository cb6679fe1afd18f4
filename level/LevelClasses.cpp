#include "level/LevelClasses.h"

#include "engine/scene/ClassRegistry.h"

void LevelClasses::Register() {}
