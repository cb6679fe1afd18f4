#include "engine/camera/CameraClasses.h"

#include "engine/scene/ClassRegistry.h"

namespace engine {

void CameraClasses::Register() {}

}  // namespace engine
