/*
 * Ties three behaviour classes to the text names data files use, so each string must stay in step
 * with those files.
 */
#include "level_objects/EffectClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level_objects/DeathRollerSparks.h"
#include "level_objects/ObjectPool.h"
#include "vehicles/Skidmarks.h"

void EffectClasses::Register() {
    engine::ClassRegistry::Register<DeathRollerSparks>("DeathRollerSparks");
    engine::ClassRegistry::Register<ObjectPool>("ObjectPool");
    engine::ClassRegistry::Register<Skidmarks>("Skidmarks");
}
