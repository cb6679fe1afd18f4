/*
 * Builds the sounds of platforms, trains and a police siren by layering tones and filtered noise.
 * One-shot sounds end in Finish, which fades their edges, while continuous ones pass through
 * dsp::Loop and then FinishLoop, which adds no fades. Each continuous sound is rendered longer
 * than its repeating part by the length handed to dsp::Loop, so those two numbers must change
 * together.
 */
#include "tools/synth/Recipes.h"

namespace synth {

namespace {

using Mode = StateVariableFilter::Mode;
using namespace kit;

Recipe Wav(std::string name, std::function<Rendered()> render) {
    return {"objects/" + std::move(name) + ".wav", FileFormat::Wav, 0.0f, std::move(render)};
}

Samples Clunk(float hz, std::uint64_t seed) {
    Samples s = ToneOf(Wave::Sine, hz, hz * 0.5f, 0.35f, Envelope::Percussive(0.001f, 0.07f));
    dsp::Mix(s, NoiseOf(Mode::BandPass, 1200, 500, 1.5f, 0.2f, Envelope::Percussive(0.001f, 0.03f), 0.6f, seed), 0);
    // At 6.1 times the base, the square is not a whole-number harmonic, so it reads as a metallic
    // ring rather than part of the note. For 120 Hz it lies at 732 Hz.
    dsp::Mix(s, ToneOf(Wave::Square, hz * 6.1f, 0, 0.2f, Envelope::Percussive(0.001f, 0.03f), 0.08f), 0);
    return s;
}

}  // namespace

std::vector<Recipe> ObjectRecipes() {
    std::vector<Recipe> r;
    r.push_back(Wav("PlatformStart", [] {
        Samples s = Clunk(120, 301);
        Samples motor = ToneOf(Wave::Saw, 45, 60, 0.4f, Envelope{0.1f, 0.0f, 1.0f, 0.1f}, 0.3f);
        dsp::Filter(motor, Mode::LowPass, 500, 500, 1.5f);
        dsp::Mix(s, motor, 0.05f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("PlatformEnd", [] { return Finish(Clunk(90, 311), 0.85f); }));
    r.push_back(Wav("PlatformMoving", [] {
        // One second plus the 0.08 s given to Loop. In one second the 60 Hz and 120 Hz tones and
        // the 4 Hz tremolo all complete whole cycles, so they line up where the sound repeats; new
        // frequencies should do the same.
        const float seconds = 1.08f;
        // Held(0, 0) keeps the level at 1 throughout, as a fade at either end would be heard on
        // every repeat.
        Samples s = ToneOf(Wave::Saw, 60, 0, seconds, Envelope::Held(0, 0), 0.5f);
        dsp::Mix(s, ToneOf(Wave::Square, 120, 0, seconds, Envelope::Held(0, 0), 0.15f), 0);
        dsp::Filter(s, Mode::LowPass, 600, 600, 1.8f);
        dsp::Mix(s, NoiseOf(Mode::BandPass, 2000, 0, 2.0f, seconds, Envelope::Held(0, 0), 0.1f, 321), 0);
        dsp::Tremolo(s, 4.0f, 0.25f);
        return FinishLoop(dsp::Loop(s, 0.08f), 0.6f);
    }));
    r.push_back(Wav("TrainHorn", [] {
        Samples s;
        for (float hz : {277.0f, 349.0f, 415.0f}) {  // a diesel horn's sour chord
            ToneSpec horn;
            horn.wave = Wave::Saw;
            horn.hz = hz;
            horn.seconds = 1.6f;
            horn.envelope = Envelope{0.06f, 0.0f, 1.0f, 0.3f};
            horn.vibratoHz = 4.0f;
            horn.vibratoCents = 6.0f;
            horn.gain = 0.3f;
            dsp::Mix(s, dsp::Tone(horn), 0);
        }
        dsp::Filter(s, Mode::LowPass, 1800, 1500, 1.2f);
        dsp::Drive(s, 1.5f);
        return Finish(s, 0.9f);
    }));
    r.push_back(Wav("TrainRunning", [] {
        const float seconds = 2.0f;
        Samples s = NoiseOf(Mode::LowPass, 220, 0, 1.0f, seconds + 0.1f, Envelope::Held(0, 0), 1.0f, 331);
        // Wheels over rail joints: pairs of knocks, twice a second.
        for (int i = 0; i < 5; ++i) {
            for (float offset : {0.0f, 0.09f}) {
                // The fifth pair, at 2.0 and 2.09 s, falls in the extra 0.1 s and matches the
                // first pair at 0 and 0.09 s, so the rhythm carries across the seam.
                dsp::Mix(s, ToneOf(Wave::Sine, 140, 90, 0.08f, Envelope::Percussive(0.001f, 0.02f), 0.9f),
                         i * 0.5f + offset);
                dsp::Mix(
                    s,
                    NoiseOf(Mode::BandPass, 1800, 0, 3.0f, 0.05f, Envelope::Percussive(0.001f, 0.01f), 0.5f, 332 + i),
                    i * 0.5f + offset);
            }
        }
        // The last knock starts at 2.09 s and runs 0.08 s, past the intended 2.1 s. Cutting the
        // excess keeps the half-second beat even from one repeat to the next.
        s.resize(static_cast<std::size_t>((seconds + 0.1f) * kRate));
        return FinishLoop(dsp::Loop(s, 0.1f), 0.7f);
    }));
    r.push_back(Wav("PoliceSiren", [] {
        // A yelp: eight quick sweeps up and down, looped.
        const float sweep = 0.19f;
        Samples s;
        for (int i = 0; i < 8; ++i) {
            // An even number of sweeps ends on a downward one, at the 620 Hz where the first
            // begins.
            const bool up = i % 2 == 0;
            dsp::Mix(
                s, ToneOf(Wave::Square, up ? 620 : 1450, up ? 1450 : 620, sweep, Envelope::Held(0.005f, 0.005f), 0.3f),
                i * sweep);
        }
        dsp::Filter(s, Mode::LowPass, 2600, 2600, 0.9f);
        // The sweeps fill 8 * 0.19 = 1.52 s; this adds 0.05 s of silence, the same length that
        // Loop is given.
        s.resize(static_cast<std::size_t>((8 * sweep + 0.05f) * kRate));
        return FinishLoop(dsp::Loop(s, 0.05f), 0.6f);
    }));
    return r;
}

}  // namespace synth
