#include "level/RampClasses.h"

#include "engine/scene/ClassRegistry.h"

void RampClasses::Register() {}
