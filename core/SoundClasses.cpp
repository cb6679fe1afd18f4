/*
 * Links three class names, as data files write them, to their C++ types, so a renamed type must
 * keep its string.
 */
#include "core/SoundClasses.h"

#include "core/AudioClipListSO.h"
#include "core/MusicController.h"
#include "core/SoundController.h"
#include "engine/scene/ClassRegistry.h"

void SoundClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<SoundController>("SoundController");
    ClassRegistry::Register<MusicController>("MusicController");
    ClassRegistry::Register<AudioClipListSO>("AudioClipListSO");
}
