/*
 * Lets game code change group volume and pitch through named parameters. Loading or adding a group
 * runs Adopt, which links the groups to this mixer and records the values ClearFloat restores.
 * SetFloat and GetFloat work directly on the group's own fields, so a change shows in the gain and
 * pitch the group computes next.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/scene/Fields.h"

namespace engine {

void AudioMixer::Describe(Fields<AudioMixer>& f) {
    f("groups", &AudioMixer::groups);
    f("exposedParameters", &AudioMixer::exposedParameters);
}

void AudioMixer::OnLoaded() { Adopt(); }

// Takes each group's present volume and pitch as its defaults. Null references are skipped, so
// positions in the two lists may differ from those in groups.
void AudioMixer::Adopt() {
    groupDefaults_.clear();
    authored_.clear();
    for (const auto& g : groups) {
        if (!g) continue;
        g->mixer_ = this;
        groupDefaults_.push_back(g.Get());
        authored_.push_back({g->volume, g->pitch});
    }
}

void AudioMixer::AddGroup(std::shared_ptr<AudioMixerGroup> group) {
    groups.emplace_back(std::move(group));
    Adopt();
}

void AudioMixer::Expose(std::string name, std::shared_ptr<AudioMixerGroup> group, AudioMixerParameterTarget target) {
    AudioMixerParameter p;
    p.name = std::move(name);
    p.group = AssetRef<AudioMixerGroup>(std::move(group));
    p.target = target;
    exposedParameters.push_back(std::move(p));
}

// The first match wins among equal names. Parameters without a group are passed over, so callers
// may use the group unchecked.
const AudioMixerParameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& p : exposedParameters) {
        if (p.name == name && p.group) return &p;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const AudioMixerParameter* p = Find(name);
    if (!p) return false;
    if (p->target == AudioMixerParameterTarget::Volume) {
        // Stored as given, without a range check.
        p->group->volume = value;
    } else {
        p->group->pitch = value;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const AudioMixerParameter* p = Find(name);
    if (!p) return false;
    value = p->target == AudioMixerParameterTarget::Volume ? p->group->volume : p->group->pitch;
    return true;
}

// Restores only the field the parameter targets. A parameter may point to a group that is not in
// this mixer's list; no default is recorded for it, so the result is false and the value stays.
bool AudioMixer::ClearFloat(std::string_view name) {
    const AudioMixerParameter* p = Find(name);
    if (!p) return false;
    for (std::size_t i = 0; i < groupDefaults_.size(); ++i) {
        if (groupDefaults_[i] != p->group.Get()) continue;
        if (p->target == AudioMixerParameterTarget::Volume) {
            p->group->volume = authored_[i].volume;
        } else {
            p->group->pitch = authored_[i].pitch;
        }
        return true;
    }
    return false;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups) {
        if (g && g->name == name) return g.Get();
    }
    return nullptr;
}

}  // namespace engine
