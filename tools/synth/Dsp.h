#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Envelope.h"
#include "tools/synth/StateVariableFilter.h"

namespace synth {

using Samples = std::vector<float>;

/// Effects and loops are mono at this rate; music is stereo at the same rate.
inline constexpr int kRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// One oscillator voice: a waveform whose pitch glides exponentially from
/// `hz` to `endHz` over the note, with optional vibrato, shaped by `envelope`.
struct ToneSpec {
    Wave wave = Wave::Sine;
    float hz = 440.0f;
    float endHz = 0.0f;  ///< 0 keeps `hz`
    float seconds = 0.2f;
    Envelope envelope = Envelope::Percussive(0.005f, 0.1f);
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float duty = 0.5f;  ///< square waves only
    float gain = 1.0f;
    std::uint64_t seed = 1;  ///< noise only
};

/// Noise through a filter whose cutoff sweeps exponentially, shaped by `envelope`.
struct NoiseSpec {
    float seconds = 0.2f;
    StateVariableFilter::Mode mode = StateVariableFilter::Mode::LowPass;
    float cutoffHz = 4000.0f;
    float endCutoffHz = 0.0f;  ///< 0 keeps `cutoffHz`
    float q = 0.7f;
    Envelope envelope = Envelope::Percussive(0.002f, 0.1f);
    float gain = 1.0f;
    std::uint64_t seed = 1;
};

namespace dsp {

float MidiToHz(float note);
/// "C4", "F#3", "Bb2" to a MIDI note number; -1 when it is not a note name.
int NoteNumber(const char* name, int length);

Samples Silence(float seconds, int rate = kRate);
Samples Tone(const ToneSpec& spec, int rate = kRate);
Samples Noise(const NoiseSpec& spec, int rate = kRate);

/// Adds `source` × gain into `into` from `atSeconds` on, growing `into` when needed.
void Mix(Samples& into, const Samples& source, float atSeconds, float gain = 1.0f, int rate = kRate);
/// Filters in place with a cutoff sweeping exponentially over the buffer.
void Filter(Samples& s, StateVariableFilter::Mode mode, float fromHz, float toHz, float q, int rate = kRate);
/// Soft saturation: tanh(x × drive), scaled back so a full-scale input stays full scale.
void Drive(Samples& s, float drive);
/// Multiplies by an amplitude that is 1 - depth/2 × (1 - cos) at `hz`.
void Tremolo(Samples& s, float hz, float depth, int rate = kRate);
void Gain(Samples& s, float gain);
/// Scales so the largest magnitude is `peak` (silence stays silence).
void Normalize(Samples& s, float peak);
void FadeIn(Samples& s, float seconds, int rate = kRate);
void FadeOut(Samples& s, float seconds, int rate = kRate);
/// Turns `s` (the loop plus `crossfade` seconds more) into a seamless loop
/// of the first part: its end runs into its start without a step.
Samples Loop(const Samples& s, float crossfade, int rate = kRate);

}  // namespace dsp
}  // namespace synth
