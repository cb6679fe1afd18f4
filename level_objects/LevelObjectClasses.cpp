/*
 * Hands the level-object classes to the engine's class registry, each under a string equal to its
 * C++ name. Register is one straight run of calls with no conditions or state of its own. A new
 * class needs two edits here: its header among the includes, since the template call names the
 * type, and a line in Register.
 */
#include "level_objects/LevelObjectClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level_objects/ActivateAnimation.h"
#include "level_objects/ActivateObject.h"
#include "level_objects/ActivateParticleEffect.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/AddForceMovement.h"
#include "level_objects/AddForceToObject.h"
#include "level_objects/AnimationEventListener.h"
#include "level_objects/AppearAfterSecondsFromEnable.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/CarTriggerEventSender.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/ChangeAnimation.h"
#include "level_objects/ChangeRendererAlpha.h"
#include "level_objects/CheckpointTextScript.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/EffectTrigger.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/Explosion.h"
#include "level_objects/Fan.h"
#include "level_objects/FixDepthForAndroid.h"
#include "level_objects/ForceTargetRigidbody.h"
#include "level_objects/FreeHingeObject.h"
#include "level_objects/FreeObject.h"
#include "level_objects/FreeRigidBody.h"
#include "level_objects/FreeThisObject.h"
#include "level_objects/GameEvent.h"
#include "level_objects/GameEventListener.h"
#include "level_objects/LightningAnim.h"
#include "level_objects/ModifySplineTrainSpeedZone.h"
#include "level_objects/MoveForward.h"
#include "level_objects/OilPumpLine.h"
#include "level_objects/Particles.h"
#include "level_objects/PlayFXSound.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/ReParentObject.h"
#include "level_objects/RestoreBreakable.h"
#include "level_objects/RingParticleScript.h"
#include "level_objects/RiverFlow.h"
#include "level_objects/RollingEnvironment.h"
#include "level_objects/Rotator.h"
#include "level_objects/Sea.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/SecretCollectibleManager.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
#include "level_objects/SplinePath.h"
#include "level_objects/SplineTrain.h"
#include "level_objects/SplineTrain2.h"
#include "level_objects/StartImmediately.h"
#include "level_objects/SteelPlateRandomizer.h"
#include "level_objects/TeleportBack.h"
#include "level_objects/TimedWiredEvents.h"
#include "level_objects/TouchingObjectsTracker.h"
#include "level_objects/TrainHandler.h"
#include "level_objects/TrainRaceHandler.h"
#include "level_objects/TrainSoundController.h"
#include "level_objects/WiredEventOnEnable.h"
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
#include "level_objects/hammermove.h"

// The compiler checks the type in each call but not the string beside it, so a misspelt name would
// still build. Renaming a class in C++ leaves its string as it was, and the two then have to be
// matched by hand.
void LevelObjectClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<SecretCollectibleManager>("SecretCollectibleManager");
    ClassRegistry::Register<SecretCollectible>("SecretCollectible");
    ClassRegistry::Register<AddForce>("AddForce");
    // This is the component class; FreeObject has a bool field of the same name, which adds the
    // engine's own ConstantForce and not this class.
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
    // The string names only the class. The names of its fields and of ForceResetFreeObject are
    // given separately, in FreeObject::Describe.
    ClassRegistry::Register<FreeObject>("FreeObject");
    // Its Describe lists the settings but not hasTriggered, which is run-time state.
    ClassRegistry::Register<FreeHingeObject>("FreeHingeObject");
    // Easily confused with FreeObject: that one frees the pieces in a list, while this one frees
    // the object it sits on. Type and string must stay paired.
    ClassRegistry::Register<FreeThisObject>("FreeThisObject");
    // Handles no contacts itself; its Describe offers just the method FreeTheRigidBody, so
    // something else has to call it.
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
    // From here on the classes come from the main block of includes again, apart from hammermove,
    // so the position in this list does not tell which block holds a header.
    ClassRegistry::Register<SplinePath>("SplinePath");
    ClassRegistry::Register<SplineTrain>("SplineTrain");
    // A type of its own beside SplineTrain, with its own string; neither entry stands in for the
    // other.
    ClassRegistry::Register<SplineTrain2>("SplineTrain2");
    ClassRegistry::Register<ModifySplineTrainSpeedZone>("ModifySplineTrainSpeedZone");
    ClassRegistry::Register<TrainHandler>("TrainHandler");
    ClassRegistry::Register<TrainRaceHandler>("TrainRaceHandler");
    ClassRegistry::Register<TrainSoundController>("TrainSoundController");
    ClassRegistry::Register<AddForceToObject>("AddForceToObject");
    ClassRegistry::Register<EffectTrigger>("EffectTrigger");
    ClassRegistry::Register<ActivateObject>("ActivateObject");
    ClassRegistry::Register<ActivateAnimation>("ActivateAnimation");
    ClassRegistry::Register<ChangeAnimation>("ChangeAnimation");
    ClassRegistry::Register<ActivateParticleEffect>("ActivateParticleEffect");
    ClassRegistry::Register<ChangeRendererAlpha>("ChangeRendererAlpha");
    ClassRegistry::Register<PlayFXSound>("PlayFXSound");
    ClassRegistry::Register<TimedWiredEvents>("TimedWiredEvents");
    ClassRegistry::Register<WiredEventOnEnable>("WiredEventOnEnable");
    ClassRegistry::Register<StartImmediately>("StartImmediately");
    // Unlike its listener, which is a Behaviour, this is a SettingsAsset, an asset that several
    // objects can refer to. Both kinds go through the same Register template.
    ClassRegistry::Register<GameEvent>("GameEvent");
    // Works together with the entry above: the listener holds an asset reference to a GameEvent
    // and registers itself there while enabled.
    ClassRegistry::Register<GameEventListener>("GameEventListener");
    ClassRegistry::Register<AnimationEventListener>("AnimationEventListener");
    ClassRegistry::Register<AppearAfterSecondsFromEnable>("AppearAfterSecondsFromEnable");
    ClassRegistry::Register<CarTriggerEventSender>("CarTriggerEventSender");
    ClassRegistry::Register<CheckpointTextScript>("CheckpointTextScript");
    ClassRegistry::Register<LightningAnim>("LightningAnim");
    ClassRegistry::Register<RiverFlow>("RiverFlow");
    ClassRegistry::Register<OilPumpLine>("OilPumpLine");
    ClassRegistry::Register<RollingEnvironment>("RollingEnvironment");
    // Lower case on purpose of matching: the type itself is spelt this way, and the string follows
    // it letter for letter.
    ClassRegistry::Register<hammermove>("hammermove");
    ClassRegistry::Register<Rotator>("Rotator");
    ClassRegistry::Register<RingParticleScript>("RingParticleScript");
    ClassRegistry::Register<ReParentObject>("ReParentObject");
    ClassRegistry::Register<FixDepthForAndroid>("FixDepthForAndroid");
    ClassRegistry::Register<Particles>("Particles");
}
