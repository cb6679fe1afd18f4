#include "core/SoundClasses.h"

#include "engine/scene/ClassRegistry.h"

void SoundClasses::Register() {}
