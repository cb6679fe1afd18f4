/*
 * Creates and shapes sample buffers: Tone and Noise generate them, Mix layers them, and the other
 * effects rewrite a buffer in place, except Loop, which returns a new one. Times arrive in seconds
 * and become frame counts through FramesOf, so generators, fades and mixes round alike. Pitch and
 * cutoff glides share Sweep. Oscillator phase, filter memory and the random generator are local to
 * a call, so the order of calls matters only through the samples they leave behind.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/SynthRandom.h"

namespace synth::dsp {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Negative times become 0 frames, which keeps the later casts to size_t from wrapping to huge
// values.
int FramesOf(float seconds, int rate) {
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * rate)));
}

/// Exponential interpolation between two positive values.
float Sweep(float from, float to, float t01) {
    // A zero or negative end has no exponential path, so the start value is held. Otherwise equal
    // times give equal ratios: 100 to 400 passes 200 halfway.
    if (to <= 0.0f || from <= 0.0f || from == to) return from;
    return from * std::pow(to / from, t01);
}

float WaveAt(Wave wave, float phase01, float duty, SynthRandom& random) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase01);
        case Wave::Square:
            return phase01 < duty ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase01 - 1.0f;
        case Wave::Triangle:
            return phase01 < 0.5f ? 4.0f * phase01 - 1.0f : 3.0f - 4.0f * phase01;
        case Wave::Noise:
            return random.Signed();
    }
    return 0.0f;
}

}  // namespace

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

int NoteNumber(const char* name, int length) {
    if (length < 2) return -1;
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int note = kSteps[letter - 'A'];
    int i = 1;
    if (name[i] == '#') {
        ++note;
        ++i;
    } else if (name[i] == 'b') {
        --note;
        ++i;
    }
    // The octave digit must be the last character. For "C#" with length 2, i is already 2, so the
    // test fails before name[2] is read.
    if (i != length - 1 || name[i] < '0' || name[i] > '8') return -1;
    // C4 gives 0 + 12 × 5 = 60 and Bb2 gives 10 + 36 = 46. The lowest result is 11, for Cb0, so -1
    // cannot be mistaken for a note.
    return note + 12 * (name[i] - '0' + 1);
}

Samples Silence(float seconds, int rate) { return Samples(static_cast<std::size_t>(FramesOf(seconds, rate)), 0.0f); }

Samples Tone(const ToneSpec& spec, int rate) {
    const int frames = FramesOf(spec.seconds, rate);
    Samples out(static_cast<std::size_t>(frames));
    SynthRandom random(spec.seed);
    double phase = 0.0;
    float held = 0.0f;  // noise voices hold one value per period: pitched noise
    // A length that rounds to 0 frames skips the loop, so t / spec.seconds never divides by zero.
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float hz = Sweep(spec.hz, spec.endHz > 0.0f ? spec.endHz : spec.hz, t / spec.seconds);
        if (spec.vibratoHz > 0.0f)
            hz *= std::pow(2.0f, spec.vibratoCents / 1200.0f * std::sin(kTwoPi * spec.vibratoHz * t));
        const double before = phase;
        // Phase is accumulated rather than computed from t × hz, so a glide or vibrato changes
        // pitch without a jump in the waveform.
        phase += static_cast<double>(hz) / rate;
        phase -= std::floor(phase);
        float v;
        if (spec.wave == Wave::Noise) {
            // A drop in phase means a period has wrapped, which is when noise takes its next
            // value.
            if (phase < before || i == 0) held = random.Signed();
            v = held;
        } else {
            v = WaveAt(spec.wave, static_cast<float>(phase), spec.duty, random);
        }
        out[static_cast<std::size_t>(i)] = v * spec.envelope.At(t, spec.seconds) * spec.gain;
    }
    return out;
}

Samples Noise(const NoiseSpec& spec, int rate) {
    const int frames = FramesOf(spec.seconds, rate);
    Samples out(static_cast<std::size_t>(frames));
    SynthRandom random(spec.seed);
    StateVariableFilter filter(spec.mode);
    const float end = spec.endCutoffHz > 0.0f ? spec.endCutoffHz : spec.cutoffHz;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float cutoff = Sweep(spec.cutoffHz, end, t / spec.seconds);
        const float v = filter.Process(random.Signed(), cutoff, spec.q, rate);
        out[static_cast<std::size_t>(i)] = v * spec.envelope.At(t, spec.seconds) * spec.gain;
    }
    return out;
}

void Mix(Samples& into, const Samples& source, float atSeconds, float gain, int rate) {
    const std::size_t start = static_cast<std::size_t>(FramesOf(atSeconds, rate));
    // Growing with zeros lets a sound start from an empty buffer: the first layer placed at 0.12 s
    // leaves 2646 silent frames before it.
    if (into.size() < start + source.size()) into.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) into[start + i] += source[i] * gain;
}

void Filter(Samples& s, StateVariableFilter::Mode mode, float fromHz, float toHz, float q, int rate) {
    StateVariableFilter filter(mode);
    // The sweep spans the buffer's present length, so layers mixed in earlier share it and can
    // stretch it.
    const float n = static_cast<float>(std::max<std::size_t>(s.size(), 1));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = filter.Process(s[i], Sweep(fromHz, toHz, static_cast<float>(i) / n), q, rate);
    }
}

void Drive(Samples& s, float drive) {
    if (drive <= 0.0f) return;
    // Zero drive has returned already, as tanh(0) would divide by zero here. With drive 2 an input
    // of 0.5 becomes about 0.79: quiet parts rise while 1 stays 1.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : s) v = std::tanh(v * drive) * norm;
}

void Tremolo(Samples& s, float hz, float depth, int rate) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        s[i] *= 1.0f - depth * 0.5f * (1.0f - std::cos(kTwoPi * hz * t));
    }
}

void Gain(Samples& s, float gain) {
    for (float& v : s) v *= gain;
}

void Normalize(Samples& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f) Gain(s, peak / top);
}

void FadeIn(Samples& s, float seconds, int rate) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(FramesOf(seconds, rate)));
    for (std::size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeOut(Samples& s, float seconds, int rate) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(FramesOf(seconds, rate)));
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

Samples Loop(const Samples& s, float crossfade, int rate) {
    const std::size_t fade = static_cast<std::size_t>(FramesOf(crossfade, rate));
    // A buffer too short to hold separate head and tail fades is returned whole, without a blend.
    if (s.size() <= 2 * fade) return s;
    const std::size_t length = s.size() - fade;
    Samples out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the result is s[length], the sample that follows the loop's last one, so the
        // wrap is continuous. The weights add up to 1, so material that repeats exactly keeps its
        // level.
        out[i] = s[i] * w + s[length + i] * (1.0f - w);
    }
    return out;
}

}  // namespace synth::dsp
