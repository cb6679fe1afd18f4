#pragma once

#include <string>

#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {

template <class T>
class Fields;
class AudioMixer;

/// A bus sources play through: its volume in decibels and its pitch apply to
/// everything routed to it and to the groups below it (through `parent`).
class AudioMixerGroup : public SettingsAsset {
public:
    static void Describe(Fields<AudioMixerGroup>& f);

    std::string name;
    float volume = 0.0f;  ///< decibels; -80 is silent
    float pitch = 1.0f;   ///< playback-rate multiplier
    AssetRef<AudioMixerGroup> parent;

    /// The mixer that lists this group, or null.
    AudioMixer* audioMixer() const { return mixer_; }
    /// Linear gain of this group times that of each parent.
    float EffectiveGain() const;
    /// Pitch of this group times that of each parent.
    float EffectivePitch() const;

    /// Decibels to a linear factor; -80 dB and below are silence.
    static float DecibelsToGain(float decibels);

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
