#include "level_objects/EffectClasses.h"

#include "engine/scene/ClassRegistry.h"

void EffectClasses::Register() {}
