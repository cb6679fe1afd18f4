/*
 * Enters the level's fog, light, camera and decor types in the class registry, each under a text
 * name. Register is one flat list that keeps no state of its own, and each type's header is
 * included above because the registry's template is instantiated with it here. A new class of this
 * kind needs both its include and its line in the list.
 */
#include "level/EnvironmentClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "level/BackdropPicture.h"
#include "level/BilboardingSprite.h"
#include "level/CameraFollow.h"
#include "level/CameraZone.h"
#include "level/CarWindowMaterialOffsetter.h"
#include "level/DirectorCameraShakeListener.h"
#include "level/DirectorCameraShakeTriggerer.h"
#include "level/FogChanger.h"
#include "level/FogEnabler.h"
#include "level/FogParameters.h"
#include "level/FogParametersSO.h"
#include "level/LevelLight.h"
#include "level/LightManager.h"
#include "level/LightingAdjust.h"
#include "level/OverrideSkybox.h"
#include "level/ParallaxMovement.h"
#include "level/RotateTowardsCamera.h"
#include "level/ShakeCamera.h"
#include "level/TimeController.h"
#include "level/WorldSpaceCanvasFollowCamera.h"

void EnvironmentClasses::Register() {
    using engine::ClassRegistry;
    // Each text matches its class name, but the compiler does not compare the two: a misspelt text
    // still builds and registers the class under the wrong name. When a class is renamed, its text
    // needs a decision of its own, since anything that refers to the old text depends on it
    // staying the same.
    ClassRegistry::Register<FogParameters>("FogParameters");
    ClassRegistry::Register<BackdropPicture>("BackdropPicture");
    ClassRegistry::Register<FogChanger>("FogChanger");
    ClassRegistry::Register<FogParametersSO>("FogParametersSO");
    ClassRegistry::Register<FogEnabler>("FogEnabler");
    ClassRegistry::Register<OverrideSkybox>("OverrideSkybox");
    ClassRegistry::Register<TimeController>("TimeController");
    ClassRegistry::Register<LevelLight>("LevelLight");
    ClassRegistry::Register<LightingAdjust>("LightingAdjust");
    ClassRegistry::Register<LightManager>("LightManager");
    ClassRegistry::Register<CameraZone>("CameraZone");
    ClassRegistry::Register<ShakeCamera>("ShakeCamera");
    ClassRegistry::Register<DirectorCameraShakeListener>("DirectorCameraShakeListener");
    ClassRegistry::Register<DirectorCameraShakeTriggerer>("DirectorCameraShakeTriggerer");
    ClassRegistry::Register<CameraFollow>("CameraFollow");
    ClassRegistry::Register<WorldSpaceCanvasFollowCamera>("WorldSpaceCanvasFollowCamera");
    ClassRegistry::Register<RotateTowardsCamera>("RotateTowardsCamera");
    ClassRegistry::Register<BilboardingSprite>("BilboardingSprite");
    ClassRegistry::Register<ParallaxMovement>("ParallaxMovement");
    ClassRegistry::Register<CarWindowMaterialOffsetter>("CarWindowMaterialOffsetter");
}
