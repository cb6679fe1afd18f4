/*
 * Holds the shared building blocks of the recipes and joins their lists into one. The helpers pack
 * positional arguments into specs for the dsp functions, layer the results, and wrap finished
 * samples as mono output at the common rate.
 */
#include "tools/synth/Recipes.h"

namespace synth {

namespace kit {

Samples ToneOf(Wave wave, float hz, float endHz, float seconds, Envelope envelope, float gain) {
    ToneSpec spec;
    spec.wave = wave;
    spec.hz = hz;
    spec.endHz = endHz;
    spec.seconds = seconds;
    spec.envelope = envelope;
    spec.gain = gain;
    return dsp::Tone(spec);
}

Samples NoiseOf(StateVariableFilter::Mode mode, float cutoff, float endCutoff, float q, float seconds,
                Envelope envelope, float gain, std::uint64_t seed) {
    NoiseSpec spec;
    spec.mode = mode;
    spec.cutoffHz = cutoff;
    spec.endCutoffHz = endCutoff;
    spec.q = q;
    spec.seconds = seconds;
    spec.envelope = envelope;
    spec.gain = gain;
    spec.seed = seed;
    return dsp::Noise(spec);
}

Samples Bell(float hz, float seconds, float gain) {
    // The partials at 2.76 and 5.40 times the base are not whole multiples, which sounds metallic.
    // Higher ones die sooner: for a 2 s bell the decay constants are 0.7, 0.3 and 0.14 s.
    Samples out = ToneOf(Wave::Sine, hz, 0, seconds, Envelope::Percussive(0.002f, seconds * 0.35f), gain);
    dsp::Mix(out,
             ToneOf(Wave::Sine, hz * 2.76f, 0, seconds, Envelope::Percussive(0.001f, seconds * 0.15f), gain * 0.4f), 0);
    dsp::Mix(out,
             ToneOf(Wave::Sine, hz * 5.40f, 0, seconds, Envelope::Percussive(0.001f, seconds * 0.07f), gain * 0.2f), 0);
    return out;
}

Samples Arpeggio(const std::vector<int>& notes, float every, float length, Wave wave, float decay, float gain) {
    Samples out;
    float at = 0.0f;
    for (int note : notes) {
        // Notes overlap when length exceeds every: four notes 0.1 s apart, each 0.3 s long, start
        // at 0, 0.1, 0.2 and 0.3 s and end at 0.6 s.
        dsp::Mix(
            out,
            ToneOf(wave, dsp::MidiToHz(static_cast<float>(note)), 0, length, Envelope::Percussive(0.003f, decay), gain),
            at);
        at += every;
    }
    return out;
}

Rendered Finish(Samples s, float peak) {
    // Levelling comes first, so the fades bring the edges down from the final level and cannot
    // push the peak above it.
    dsp::Normalize(s, peak);
    dsp::FadeIn(s, 0.001f);
    dsp::FadeOut(s, 0.005f);
    return {std::move(s), 1, kRate};
}

Rendered FinishLoop(Samples s, float peak) {
    // No fades here, because they would leave a dip at every repeat.
    dsp::Normalize(s, peak);
    return {std::move(s), 1, kRate};
}

}  // namespace kit

std::vector<Recipe> AllRecipes() {
    std::vector<Recipe> all;
    // Taking each list by value gives a copy that can be moved from; the elements of a braced list
    // are const.
    for (auto list : {EffectRecipes(), CarRecipes(), ObjectRecipes(), MusicRecipes()}) {
        for (Recipe& r : list) all.push_back(std::move(r));
    }
    return all;
}

}  // namespace synth
