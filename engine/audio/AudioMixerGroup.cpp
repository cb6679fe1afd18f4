/*
 * Works out a group's total gain and pitch by walking from it up through its parents and
 * multiplying.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/scene/Fields.h"

namespace engine {

namespace {
// Deeper chains can only come from a cycle in the data; they stop there.
constexpr int kMaxDepth = 32;
}  // namespace

void AudioMixerGroup::Describe(Fields<AudioMixerGroup>& f) {
    f("name", &AudioMixerGroup::name);
    f("volume", &AudioMixerGroup::volume);
    f("pitch", &AudioMixerGroup::pitch);
    f("parent", &AudioMixerGroup::parent);
}

// 0 dB gives 1 and -20 dB gives 0.1. The formula would give 0.0001 at -80, so silence needs its
// own case.
float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < kMaxDepth; g = g->parent.Get(), ++depth) {
        // Multiplying gains adds decibels: -20 under a parent at -20 gives 0.01. One silent group
        // silences those below it.
        gain *= DecibelsToGain(g->volume);
    }
    return gain;
}

float AudioMixerGroup::EffectivePitch() const {
    float result = 1.0f;
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < kMaxDepth; g = g->parent.Get(), ++depth) result *= g->pitch;
    return result;
}

}  // namespace engine
