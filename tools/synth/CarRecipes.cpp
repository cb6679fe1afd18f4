/*
 * Builds the list of car sounds, pairing each output path with a closure that synthesises the
 * audio when called, so building the list renders nothing. A closure layers tones and noise in one
 * buffer, shapes it with the dsp effects and hands it to Finish for a one-shot or FinishLoop for a
 * loop. Loops are rendered 0.08 s longer than one second, and LoopOf folds the extra into the
 * start. Oscillator and tremolo rates inside a loop complete whole cycles in a second, so the two
 * ends line up.
 */
#include "tools/synth/Recipes.h"
#include "tools/synth/SynthRandom.h"

namespace synth {

namespace {

using Mode = StateVariableFilter::Mode;
using namespace kit;

// Seconds of overlap a loop gives up: 1.08 s is 23814 frames at 22050 Hz, Loop removes 1764 and
// exactly 22050 remain. A loop clip must add this to its length, or its period is no longer one
// second.
constexpr float kCrossfade = 0.08f;

Recipe Wav(std::string name, std::function<Rendered()> render) {
    return {"car/" + std::move(name) + ".wav", FileFormat::Wav, 0.0f, std::move(render)};
}

/// An engine at a steady speed: firing pulses at `firingHz` (whole hertz, so
/// a one-second loop closes on itself), an uneven half-rate beat, a resonant
/// intake and a little mechanical noise riding on the pulses.
Samples Engine(float firingHz, float seconds, float brightness, std::uint64_t seed) {
    Samples s = ToneOf(Wave::Saw, firingHz, 0, seconds, Envelope::Held(0, 0), 0.7f);
    // This half-rate layer must also close after one second, so looped engines need an even rate:
    // 26 Hz gives 13 cycles, while 27 would give 13.5 and stop mid-cycle.
    dsp::Mix(s, ToneOf(Wave::Square, firingHz * 0.5f, 0, seconds, Envelope::Held(0, 0), 0.35f), 0);
    dsp::Mix(s, ToneOf(Wave::Sine, firingHz * 2.0f, 0, seconds, Envelope::Held(0, 0), 0.2f), 0);
    dsp::Filter(s, Mode::LowPass, brightness, brightness, 2.2f);
    // The highest centre in use is TwoStroke at the limiter, 1900 × 2.2 × 2.5 = 10450 Hz, just
    // under half the sample rate (11025 Hz), so a brighter voice has little headroom.
    Samples grit = NoiseOf(Mode::BandPass, brightness * 2.5f, 0, 1.0f, seconds, Envelope::Held(0, 0), 0.25f, seed);
    // Gating before the mix dips only the noise, to a tenth of its level between pulses; the tones
    // stay steady.
    dsp::Tremolo(grit, firingHz, 0.9f);
    dsp::Mix(s, grit, 0);
    dsp::Drive(s, 1.8f);
    return s;
}

Samples LoopOf(Samples s) { return dsp::Loop(s, kCrossfade); }

/// One engine family: firing rates at idle, while revving and at the
/// limiter, how bright it sounds, how rough the idle beats and the seed.
struct Voice {
    const char* name;
    // Rates are in hertz. Brightness is a low-pass cutoff in hertz that each clip scales, from 0.8
    // at idle to 2.2 at the limiter. Roughness is the idle tremolo depth from 0 to 1, so 0.55 dips
    // to 0.45 of full level.
    float idleHz, revHz, limiterHz, brightness, roughness;
    // The clips use this seed up to seed + 8, so voices are spaced ten apart to keep their noise
    // distinct.
    std::uint64_t seed;
};

// Big V8: a slow, lumpy idle; sports: high and bright; small four: buzzy and
// even; diesel: low clatter; two-stroke: a fast ring-ding.
constexpr Voice kVoices[] = {
    {"BigV8", 26, 55, 96, 330, 0.55f, 301},        {"Sports", 38, 78, 140, 1300, 0.2f, 311},
    {"SmallFour", 34, 70, 120, 800, 0.1f, 321},    {"Diesel", 20, 40, 70, 260, 0.35f, 331},
    {"TwoStroke", 52, 110, 190, 1900, 0.05f, 341},
};

Recipe VoiceWav(const Voice& v, const char* clip, std::function<Rendered()> render) {
    return {std::string("car/engines/") + v.name + "/" + clip + ".wav", FileFormat::Wav, 0.0f, std::move(render)};
}

// Appends four clips for one voice. The closures capture the voice by value, so they stay valid
// whenever they are run.
void AddVoice(std::vector<Recipe>& r, const Voice& v) {
    r.push_back(VoiceWav(v, "Idle", [v] {
        Samples s = Engine(v.idleHz, 1.0f + kCrossfade, v.brightness * 0.8f, v.seed);
        // A lumpy cam beats at half the firing rate.
        if (v.roughness > 0) dsp::Tremolo(s, v.idleHz * 0.5f, v.roughness);
        return FinishLoop(LoopOf(s), 0.7f);
    }));
    r.push_back(VoiceWav(v, "Acceleration", [v] {
        Samples s = Engine(v.revHz, 3.0f, v.brightness * 1.6f, v.seed + 1);
        // The engine tone is still at full level at 3 s, so without this fade the clip would end
        // in a click.
        dsp::FadeOut(s, 0.05f);
        return Finish(s, 0.8f);
    }));
    r.push_back(VoiceWav(v, "MaxRPM", [v] {
        Samples s = Engine(v.limiterHz, 1.0f + kCrossfade, v.brightness * 2.2f, v.seed + 2);
        dsp::Tremolo(s, 12.0f, 0.85f);
        return FinishLoop(LoopOf(s), 0.75f);
    }));
    r.push_back(VoiceWav(v, "ReleaseGas", [v] {
        // The pitch falls from just above the revving rate to just above idle: BigV8 glides from
        // 60.5 to 31.2 Hz.
        Samples s = ToneOf(Wave::Saw, v.revHz * 1.1f, v.idleHz * 1.2f, 0.8f, Envelope{0.005f, 0.35f, 0.2f, 0.2f}, 0.7f);
        dsp::Filter(s, Mode::LowPass, v.brightness * 1.3f, v.brightness * 0.4f, 2.0f);
        SynthRandom random(v.seed + 3);
        // The pops go in after the low-pass so its falling cutoff does not dull them, and before
        // Drive so they saturate with the engine. The latest ends at 0.65 s, inside the 0.8 s
        // tone.
        for (int i = 0; i < 5; ++i) {
            dsp::Mix(s,
                     NoiseOf(Mode::BandPass, 500, 0, 1.5f, 0.05f, Envelope::Percussive(0.001f, 0.012f), 0.7f,
                             v.seed + 4 + static_cast<std::uint64_t>(i)),
                     random.Range(0.1f, 0.6f));
        }
        dsp::Drive(s, 1.6f);
        return Finish(s, 0.8f);
    }));
}

}  // namespace

std::vector<Recipe> CarRecipes() {
    std::vector<Recipe> r;
    r.push_back(Wav("Idle", [] { return FinishLoop(LoopOf(Engine(30, 1.0f + kCrossfade, 380, 201)), 0.7f); }));
    r.push_back(Wav("Acceleration", [] {
        // Played once per revving spell at a pitch that follows the engine speed.
        Samples s = Engine(62, 3.0f, 900, 211);
        dsp::FadeOut(s, 0.05f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("MaxRPM", [] {
        Samples s = Engine(104, 1.0f + kCrossfade, 1500, 221);
        dsp::Tremolo(s, 12.0f, 0.85f);  // the limiter cutting the ignition
        return FinishLoop(LoopOf(s), 0.75f);
    }));
    r.push_back(Wav("ReleaseGas", [] {
        Samples s = ToneOf(Wave::Saw, 70, 34, 0.8f, Envelope{0.005f, 0.35f, 0.2f, 0.2f}, 0.7f);
        dsp::Filter(s, Mode::LowPass, 1100, 350, 2.0f);
        SynthRandom random(231);
        for (int i = 0; i < 6; ++i) {  // exhaust pops on the overrun
            dsp::Mix(s,
                     NoiseOf(Mode::BandPass, 500, 0, 1.5f, 0.05f, Envelope::Percussive(0.001f, 0.012f), 0.8f, 232 + i),
                     random.Range(0.1f, 0.6f));
        }
        dsp::Drive(s, 1.6f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("Skid", [] {
        Samples s = NoiseOf(Mode::BandPass, 1150, 0, 5.0f, 1.0f + kCrossfade, Envelope::Held(0, 0), 1.0f, 241);
        ToneSpec squeal;
        squeal.wave = Wave::Triangle;
        squeal.hz = 870.0f;
        squeal.seconds = 1.0f + kCrossfade;
        squeal.envelope = Envelope::Held(0, 0);
        // Nine whole vibrato cycles fit in the second, so the pitch is back at its starting point
        // at the seam. A depth of 40 cents swings 870 Hz between about 850 and 890.
        squeal.vibratoHz = 9.0f;
        squeal.vibratoCents = 40.0f;
        squeal.gain = 0.35f;
        dsp::Mix(s, dsp::Tone(squeal), 0);
        return FinishLoop(LoopOf(s), 0.7f);
    }));
    r.push_back(Wav("JumpLanded", [] {
        Samples s = ToneOf(Wave::Sine, 80, 40, 0.35f, Envelope::Percussive(0.001f, 0.08f));
        dsp::Mix(s, NoiseOf(Mode::LowPass, 1200, 200, 0.8f, 0.3f, Envelope::Percussive(0.001f, 0.05f), 0.7f, 251), 0);
        // The springs answering.
        dsp::Mix(s, ToneOf(Wave::Triangle, 310, 260, 0.2f, Envelope::Percussive(0.005f, 0.05f), 0.15f), 0.05f);
        dsp::Drive(s, 1.8f);
        return Finish(s, 0.9f);
    }));
    r.push_back(Wav("CircleSawHit", [] {
        Samples s = NoiseOf(Mode::HighPass, 3000, 1800, 1.5f, 0.5f, Envelope::Percussive(0.001f, 0.15f), 0.8f, 261);
        // The ratios between these partials, about 1.43 and 1.40, are not whole numbers, which
        // makes them clang rather than fuse into one note.
        for (float hz : {2210.0f, 3170.0f, 4430.0f}) {
            dsp::Mix(s, ToneOf(Wave::Square, hz, hz * 0.97f, 0.45f, Envelope::Percussive(0.001f, 0.12f), 0.12f), 0);
        }
        dsp::Tremolo(s, 45.0f, 0.6f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("RollingDefault", [] {
        Samples s = NoiseOf(Mode::LowPass, 260, 0, 1.0f, 1.0f + kCrossfade, Envelope::Held(0, 0), 1.0f, 271);
        dsp::Mix(s, NoiseOf(Mode::BandPass, 900, 0, 1.0f, 1.0f + kCrossfade, Envelope::Held(0, 0), 0.15f, 272), 0);
        return FinishLoop(LoopOf(s), 0.6f);
    }));
    r.push_back(Wav("RollingWood", [] {
        Samples s = NoiseOf(Mode::LowPass, 320, 0, 1.0f, 1.0f + kCrossfade, Envelope::Held(0, 0), 0.6f, 281);
        for (int i = 0; i < 9; ++i) {  // one plank joint every 1/8 s, plus the crossfade overlap
            // The ninth joint, at 1.0 s, falls in the overlap. Loop fades it out while fading the
            // first one in, and the two equal tones add up to one full knock; without it the loop
            // would open with a weakened knock.
            dsp::Mix(s, ToneOf(Wave::Sine, 170, 120, 0.06f, Envelope::Percussive(0.001f, 0.015f), 0.8f), i * 0.125f);
            dsp::Mix(s,
                     NoiseOf(Mode::BandPass, 800, 0, 2.0f, 0.04f, Envelope::Percussive(0.001f, 0.008f), 0.4f, 282 + i),
                     i * 0.125f);
        }
        // Mix grows a buffer when a hit overruns it, so the length is pinned before looping. The
        // last joint ends at 1.06 s, within the 1.08 s.
        s.resize(static_cast<std::size_t>((1.0f + kCrossfade) * kRate));
        return FinishLoop(LoopOf(s), 0.6f);
    }));
    r.push_back(Wav("RollingGravel", [] {
        Samples s = NoiseOf(Mode::LowPass, 400, 0, 1.0f, 1.0f + kCrossfade, Envelope::Held(0, 0), 0.8f, 291);
        SynthRandom random(292);
        // Grains start no later than 1.0 s and last 15 ms, so they also stay inside the buffer.
        for (int i = 0; i < 60; ++i) {
            const float hz = random.Range(1500, 5000);
            dsp::Mix(s,
                     NoiseOf(Mode::BandPass, hz, 0, 3.0f, 0.015f, Envelope::Percussive(0.0005f, 0.004f),
                             random.Range(0.2f, 0.7f), 293 + i),
                     random.Range(0.0f, 1.0f));
        }
        s.resize(static_cast<std::size_t>((1.0f + kCrossfade) * kRate));
        return FinishLoop(LoopOf(s), 0.6f);
    }));
    for (const Voice& v : kVoices) AddVoice(r, v);
    return r;
}

}  // namespace synth
