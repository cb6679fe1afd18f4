#include "level/CameraRigClasses.h"

#include "engine/scene/ClassRegistry.h"

void CameraRigClasses::Register() {}
