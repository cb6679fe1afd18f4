/*
 * Gives each audio component and asset type to the class registry under a text name equal to its
 * class name, so a name changed here must change in the data using it.
 */
#include "engine/audio/AudioClasses.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void AudioClasses::Register() {
    ClassRegistry::Register<AudioSource>("AudioSource");
    ClassRegistry::Register<AudioListener>("AudioListener");
    ClassRegistry::Register<AudioMixer>("AudioMixer");
    ClassRegistry::Register<AudioMixerGroup>("AudioMixerGroup");
    ClassRegistry::Register<AudioClip>("AudioClip");
}

}  // namespace engine
