#pragma once

#include <string>

#include "engine/audio/AudioMixerParameterTarget.h"
#include "engine/scene/AssetRef.h"

namespace engine {

template <class T>
class Fields;
class AudioMixerGroup;

/// A named handle on one group setting, so game code can set it by name.
struct AudioMixerParameter {
    static void Describe(Fields<AudioMixerParameter>& f);

    std::string name;
    AssetRef<AudioMixerGroup> group;
    AudioMixerParameterTarget target = AudioMixerParameterTarget::Volume;
};

}  // namespace engine
