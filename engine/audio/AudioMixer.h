#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerParameter.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {

template <class T>
class Fields;

/// An authored mixer: its groups and the parameters it exposes by name.
/// Volume parameters are decibels (-80 silent, 0 full); pitch ones are multipliers.
class AudioMixer : public SettingsAsset {
public:
    static void Describe(Fields<AudioMixer>& f);

    std::vector<AssetRef<AudioMixerGroup>> groups;
    std::vector<AudioMixerParameter> exposedParameters;

    void OnLoaded() override;

    /// Adds a group made in code (it learns its mixer).
    void AddGroup(std::shared_ptr<AudioMixerGroup> group);
    void Expose(std::string name, std::shared_ptr<AudioMixerGroup> group, AudioMixerParameterTarget target);

    /// False when no parameter has that name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    /// Puts a parameter back to its authored value.
    bool ClearFloat(std::string_view name);

    AudioMixerGroup* FindGroup(std::string_view name) const;

private:
    struct Authored {
        float volume;
        float pitch;
    };
    const AudioMixerParameter* Find(std::string_view name) const;
    void Adopt();

    std::vector<const AudioMixerGroup*> groupDefaults_;  // parallel to authored_; not owning
    std::vector<Authored> authored_;
};

}  // namespace engine
