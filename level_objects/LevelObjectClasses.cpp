#include "level_objects/LevelObjectClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/AddForceMovement.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/Explosion.h"
#include "level_objects/Fan.h"
#include "level_objects/ForceTargetRigidbody.h"
#include "level_objects/FreeHingeObject.h"
#include "level_objects/FreeObject.h"
#include "level_objects/FreeRigidBody.h"
#include "level_objects/FreeThisObject.h"
#include "level_objects/MoveForward.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/RestoreBreakable.h"
#include "level_objects/Sea.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/SecretCollectibleManager.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
#include "level_objects/SteelPlateRandomizer.h"
#include "level_objects/TeleportBack.h"
#include "level_objects/TouchingObjectsTracker.h"
#include "level_objects/WreckingBallSound.h"
// rides
#include "level_objects/AddTemporaryRigidbody.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/MagneticLift.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ParentCarZone.h"
#include "level_objects/Seesaw.h"
#include "level_objects/SwingForce.h"
#include "level_objects/ThrowingPlatform.h"
#include "level_objects/TriggerForward.h"
#include "level_objects/ZerkRamp.h"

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
    ClassRegistry::Register<TouchingObjectsTracker>("TouchingObjectsTracker");
    ClassRegistry::Register<CarSqueezer>("CarSqueezer");
    ClassRegistry::Register<DeformMesh>("DeformMesh");
    ClassRegistry::Register<Explosion>("Explosion");
    ClassRegistry::Register<ExplodingBarrel>("ExplodingBarrel");
    ClassRegistry::Register<ChainExplosion>("ChainExplosion");
    ClassRegistry::Register<FreeObject>("FreeObject");
    ClassRegistry::Register<FreeHingeObject>("FreeHingeObject");
    ClassRegistry::Register<FreeThisObject>("FreeThisObject");
    ClassRegistry::Register<FreeRigidBody>("FreeRigidBody");
    ClassRegistry::Register<RestoreBreakable>("RestoreBreakable");
    ClassRegistry::Register<WreckingBallSound>("WreckingBallSound");
    ClassRegistry::Register<SteelPlateRandomizer>("SteelPlateRandomizer");
    // rides
    ClassRegistry::Register<MovingPlatform>("MovingPlatform");
    ClassRegistry::Register<ParentCarZone>("ParentCarZone");
    ClassRegistry::Register<ZerkRamp>("ZerkRamp");
    ClassRegistry::Register<ThrowingPlatform>("ThrowingPlatform");
    ClassRegistry::Register<TriggerForward>("TriggerForward");
    ClassRegistry::Register<Seesaw>("Seesaw");
    ClassRegistry::Register<MagneticLift>("MagneticLift");
    ClassRegistry::Register<CarAutoRotatorZone>("CarAutoRotatorZone");
    ClassRegistry::Register<AddTemporaryRigidbody>("AddTemporaryRigidbody");
    ClassRegistry::Register<SwingForce>("SwingForce");
}
