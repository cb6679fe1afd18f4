/*
 * Registers a mixer parameter's three fields, each by name and member pointer, with the Fields
 * object passed in.
 */
#include "engine/audio/AudioMixerParameter.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/Fields.h"

namespace engine {

void AudioMixerParameter::Describe(Fields<AudioMixerParameter>& f) {
    f("name", &AudioMixerParameter::name);
    f("group", &AudioMixerParameter::group);
    f("target", &AudioMixerParameter::target);
}

}  // namespace engine
