/*
 * Enters the camera components in the ClassRegistry, each under a string equal to its type name.
 * Data files refer to these strings, so changing one breaks the files that use it.
 */
#include "engine/camera/CameraClasses.h"

#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void CameraClasses::Register() {
    ClassRegistry::Register<CameraDirector>("CameraDirector");
    ClassRegistry::Register<VirtualCamera>("VirtualCamera");
    ClassRegistry::Register<CameraNoise>("CameraNoise");
    ClassRegistry::Register<DollyTrack>("DollyTrack");
    ClassRegistry::Register<DollyCart>("DollyCart");
}

}  // namespace engine
