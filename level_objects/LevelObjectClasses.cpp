#include "level_objects/LevelObjectClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/AddForceMovement.h"
#include "level_objects/Fan.h"
#include "level_objects/ForceTargetRigidbody.h"
#include "level_objects/MoveForward.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/Sea.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/SecretCollectibleManager.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
#include "level_objects/TeleportBack.h"

void LevelObjectClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<SecretCollectibleManager>("SecretCollectibleManager");
    ClassRegistry::Register<SecretCollectible>("SecretCollectible");
    ClassRegistry::Register<AddForce>("AddForce");
    ClassRegistry::Register<AddConstantForce>("AddConstantForce");
    ClassRegistry::Register<AddForceMovement>("AddForceMovement");
    ClassRegistry::Register<Fan>("Fan");
    ClassRegistry::Register<Sea>("Sea");
    ClassRegistry::Register<SlowDownZone>("SlowDownZone");
    ClassRegistry::Register<SlowMaxSpeedZone>("SlowMaxSpeedZone");
    ClassRegistry::Register<SlowTimeZone>("SlowTimeZone");
    ClassRegistry::Register<QuickTransformPosition>("QuickTransformPosition");
    ClassRegistry::Register<TeleportBack>("TeleportBack");
    ClassRegistry::Register<MoveForward>("MoveForward");
    ClassRegistry::Register<ForceTargetRigidbody>("ForceTargetRigidbody");
}
