/*
 * Builds the list of interface, crash, reward and stinger sounds as paths with closures that
 * synthesise on demand. A closure layers tones, noise, bells or arpeggios at offsets in seconds,
 * and Mix extends the buffer as later layers arrive. Boom, Crunch and Zap supply textures that
 * several recipes reuse with other lengths, pitches and seeds. Order matters within a recipe:
 * Filter, Tremolo and Drive affect just what has been mixed so far, so layers added afterwards
 * stay untouched. Each result leaves through Finish, as these clips are one-shots.
 */
#include <cmath>

#include "tools/synth/Recipes.h"
#include "tools/synth/SynthRandom.h"

namespace synth {

namespace {

using Mode = StateVariableFilter::Mode;
using namespace kit;

Envelope Perc(float attack, float decay) { return Envelope::Percussive(attack, decay); }
Envelope Held(float attack, float release) { return Envelope::Held(attack, release); }

// The render closure is only stored here; nothing is synthesised until the recipe is run.
Recipe Wav(std::string name, std::function<Rendered()> render) {
    return {"sfx/" + std::move(name) + ".wav", FileFormat::Wav, 0.0f, std::move(render)};
}

/// A boom: low-passed noise closing down, a sub thump and some grit.
Samples Boom(float seconds, float subHz, std::uint64_t seed) {
    // This full-length noise sets the size of the buffer. Its decay scales with the length: 1.6 s
    // gives 0.448 s.
    Samples s = NoiseOf(Mode::LowPass, 3500, 180, 0.8f, seconds, Perc(0.004f, seconds * 0.28f), 1.0f, seed);
    // The thump sinks to 0.45 of its starting pitch, so 70 Hz falls to 31.5 Hz.
    dsp::Mix(s, ToneOf(Wave::Sine, subHz, subHz * 0.45f, seconds * 0.7f, Perc(0.002f, seconds * 0.2f), 0.9f), 0);
    // The seed offset keeps this grit from repeating the noise of the first layer. Its decay is
    // fixed at 0.06 s, so the initial crack stays equally sharp in long and short booms.
    dsp::Mix(s, NoiseOf(Mode::BandPass, 900, 300, 1.5f, seconds * 0.5f, Perc(0.001f, 0.06f), 0.6f, seed + 7), 0);
    // Drive comes last so the summed layers, which can exceed full scale, are squeezed together
    // instead of one by one.
    dsp::Drive(s, 2.0f);
    return s;
}

/// Metal hitting metal: a noise burst and a cluster of detuned square partials.
Samples Crunch(float seconds, float baseHz, std::uint64_t seed) {
    SynthRandom random(seed);
    Samples s = NoiseOf(Mode::BandPass, 2400, 700, 0.9f, seconds, Perc(0.001f, seconds * 0.18f), 1.0f, seed);
    for (int i = 0; i < 5; ++i) {
        // Partials land anywhere from the base pitch to 4.2 times it, so a base of 300 Hz spreads
        // them between 300 and 1260 Hz. The random start below, up to 40 ms, keeps them from
        // striking as one.
        const float hz = baseHz * random.Range(1.0f, 4.2f);
        dsp::Mix(s, ToneOf(Wave::Square, hz, hz * 0.93f, seconds * 0.8f, Perc(0.001f, seconds * 0.1f), 0.12f),
                 random.Range(0.0f, 0.04f));
    }
    // This thump lasts 0.25 s whatever the length asked for, so a crunch should be at least that
    // long to keep its size; the shortest in use is 0.45 s.
    dsp::Mix(s, ToneOf(Wave::Sine, 110, 50, 0.25f, Perc(0.001f, 0.06f), 0.8f), 0);
    // A second, smaller impact: the panel settling.
    dsp::Mix(s, NoiseOf(Mode::BandPass, 1600, 900, 1.2f, 0.15f, Perc(0.001f, 0.04f), 0.5f, seed + 3), seconds * 0.35f);
    dsp::Drive(s, 1.6f);
    return s;
}

/// A buzz of mains electricity with random crackles.
Samples Zap(float seconds, float hz, std::uint64_t seed) {
    Samples s = ToneOf(Wave::Saw, hz, hz, seconds, Held(0.01f, seconds * 0.3f), 0.5f);
    dsp::Mix(s, ToneOf(Wave::Square, hz * 2.0f, hz * 2.0f, seconds, Held(0.01f, seconds * 0.3f), 0.25f), 0);
    SynthRandom random(seed);
    // The number of crackles follows the length, rounded down: 0.7 s gives 19 and 1 s gives 28. A
    // crackle lasts 0.02 s and starts at least 0.03 s before the end, so the buffer does not grow.
    // The length must therefore be above 0.03 s.
    for (int i = 0; i < static_cast<int>(seconds * 28); ++i) {
        dsp::Mix(
            s, NoiseOf(Mode::HighPass, 2500, 0, 0.7f, 0.02f, Perc(0.0005f, 0.006f), random.Range(0.4f, 1.0f), seed + i),
            random.Range(0.0f, seconds - 0.03f));
    }
    dsp::Tremolo(s, 13.0f, 0.6f);
    // Driving after the tremolo partly refills its dips: a full-scale peak cut to 0.4 comes back
    // at about 0.77. In the other order the flutter would be much deeper.
    dsp::Drive(s, 2.5f);
    return s;
}

}  // namespace

std::vector<Recipe> EffectRecipes() {
    std::vector<Recipe> r;
    r.push_back(Wav("UiButtonClick", [] {
        Samples s = ToneOf(Wave::Sine, 1900, 1100, 0.05f, Perc(0.0005f, 0.012f));
        dsp::Mix(s, NoiseOf(Mode::HighPass, 4000, 0, 0.7f, 0.01f, Perc(0.0002f, 0.002f), 0.5f, 11), 0);
        return Finish(s, 0.7f);
    }));
    r.push_back(Wav("UiButtonError", [] {
        Samples s;
        // Two 0.09 s buzzes start 0.12 s apart, leaving a 30 ms gap that makes them heard as
        // separate. Each is filtered on its own before it is placed.
        for (int i = 0; i < 2; ++i) {
            Samples b = ToneOf(Wave::Square, 196, 185, 0.09f, Held(0.003f, 0.02f), 0.6f);
            dsp::Filter(b, Mode::LowPass, 1400, 1400, 0.7f);
            dsp::Mix(s, b, i * 0.12f);
        }
        return Finish(s, 0.7f);
    }));
    r.push_back(Wav("NotEnoughFunds", [] {
        Samples s = ToneOf(Wave::Square, dsp::MidiToHz(64), 0, 0.14f, Held(0.004f, 0.03f), 0.5f);
        // The second note starts 10 ms after the first ends, then sags two semitones from 60 to
        // 58.
        dsp::Mix(s, ToneOf(Wave::Square, dsp::MidiToHz(60), dsp::MidiToHz(58), 0.26f, Held(0.004f, 0.12f), 0.5f),
                 0.15f);
        // Filtering after both notes are in place runs one falling cutoff across the pair, so the
        // second note sounds duller than the first.
        dsp::Filter(s, Mode::LowPass, 2200, 900, 0.9f);
        return Finish(s, 0.75f);
    }));
    r.push_back(Wav("PurchaseSuccess", [] {
        Samples s = Arpeggio({72, 76, 79, 84}, 0.06f, 0.35f, Wave::Triangle, 0.12f);
        // Note 96 is an octave above 84, the top of the run, so the bell reinforces it.
        dsp::Mix(s, Bell(dsp::MidiToHz(96), 0.4f, 0.35f), 0.18f);
        dsp::Mix(s, NoiseOf(Mode::HighPass, 6000, 9000, 0.7f, 0.3f, Perc(0.01f, 0.08f), 0.15f, 21), 0.16f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("CoinsBeingCounted", [] {
        Samples s = ToneOf(Wave::Square, 2637, 2637, 0.045f, Perc(0.0005f, 0.012f), 0.5f);
        // 3951 Hz is about 1.5 times 2637 Hz, a fifth above, which gives the tick its chime.
        dsp::Mix(s, ToneOf(Wave::Sine, 3951, 0, 0.045f, Perc(0.0005f, 0.01f), 0.4f), 0);
        return Finish(s, 0.6f);
    }));
    r.push_back(Wav("TimeBeingCounted", [] {
        Samples s = ToneOf(Wave::Sine, 950, 800, 0.05f, Perc(0.0005f, 0.012f));
        dsp::Mix(s, NoiseOf(Mode::BandPass, 2500, 0, 2.0f, 0.03f, Perc(0.0003f, 0.005f), 0.6f, 31), 0);
        return Finish(s, 0.6f);
    }));
    r.push_back(Wav("CarStart", [] {
        // Starter motor whine, then the engine catching and revving once.
        Samples s = ToneOf(Wave::Saw, 38, 42, 0.45f, Held(0.01f, 0.05f), 0.35f);
        dsp::Tremolo(s, 9.0f, 0.8f);
        // The engine is built in its own buffer so that its filter and tremolo leave the starter
        // alone.
        Samples engine = ToneOf(Wave::Saw, 32, 95, 0.55f, Held(0.02f, 0.2f), 0.7f);
        // The square stays at half the saw's pitch throughout the rise, 16 to 47 Hz against 32 to
        // 95, adding a slower beat beneath it.
        dsp::Mix(engine, ToneOf(Wave::Square, 16, 47, 0.55f, Held(0.02f, 0.2f), 0.4f), 0);
        dsp::Filter(engine, Mode::LowPass, 700, 1800, 1.2f);
        dsp::Tremolo(engine, 30.0f, 0.5f);
        // The engine enters 50 ms before the starter stops at 0.45 s, so there is no hole between
        // them.
        dsp::Mix(s, engine, 0.4f);
        dsp::Mix(s, NoiseOf(Mode::LowPass, 900, 300, 0.7f, 0.9f, Perc(0.4f, 0.3f), 0.2f, 41), 0);
        dsp::Drive(s, 1.8f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("CarPartChange", [] {
        Samples s;
        for (int i = 0; i < 3; ++i) {
            // The three clicks step down in pitch, with noise centred at 3200, 2800 and 2400 Hz,
            // at 70 ms intervals. The closing tone at 0.21 s takes the next place in that rhythm.
            dsp::Mix(s, NoiseOf(Mode::BandPass, 3200 - i * 400.0f, 0, 3.0f, 0.04f, Perc(0.0005f, 0.008f), 1.0f, 51 + i),
                     i * 0.07f);
            dsp::Mix(s, ToneOf(Wave::Triangle, 1400 - i * 150.0f, 0, 0.04f, Perc(0.0005f, 0.01f), 0.3f), i * 0.07f);
        }
        dsp::Mix(s, ToneOf(Wave::Sine, 520, 640, 0.12f, Perc(0.002f, 0.05f), 0.5f), 0.21f);
        return Finish(s, 0.75f);
    }));
    r.push_back(Wav("PaintJobSound", [] {
        Samples s = NoiseOf(Mode::HighPass, 2500, 4500, 0.7f, 0.65f, Envelope{0.12f, 0.2f, 0.5f, 0.15f}, 1.0f, 61);
        // Together with the high-pass noise this leaves a band that narrows from 2500–9000 Hz to
        // 4500–7000 Hz.
        dsp::Filter(s, Mode::LowPass, 9000, 7000, 0.7f);
        // The tone ends at 0.65 s, exactly with the spray, so the clip keeps its length.
        dsp::Mix(s, ToneOf(Wave::Sine, 1100, 1500, 0.2f, Perc(0.01f, 0.08f), 0.3f), 0.45f);
        return Finish(s, 0.7f);
    }));
    r.push_back(Wav("PlatformSlam", [] {
        Samples s = ToneOf(Wave::Sine, 95, 38, 0.5f, Perc(0.001f, 0.12f));
        dsp::Mix(s, NoiseOf(Mode::LowPass, 1800, 250, 0.8f, 0.4f, Perc(0.001f, 0.07f), 0.8f, 71), 0);
        dsp::Mix(s, NoiseOf(Mode::BandPass, 700, 0, 2.5f, 0.3f, Perc(0.001f, 0.05f), 0.4f, 72), 0.01f);
        dsp::Drive(s, 2.2f);
        return Finish(s, 0.9f);
    }));
    r.push_back(Wav("Electricity", [] { return Finish(Zap(0.7f, 100, 81), 0.8f); }));
    r.push_back(Wav("Checkpoint", [] {
        Samples s = Bell(dsp::MidiToHz(79), 0.5f, 0.8f);
        // The second bell is seven semitones, a fifth, above the first; the triangle below sits an
        // octave under the first bell.
        dsp::Mix(s, Bell(dsp::MidiToHz(86), 0.55f, 0.8f), 0.11f);
        dsp::Mix(s, ToneOf(Wave::Triangle, dsp::MidiToHz(67), 0, 0.5f, Perc(0.005f, 0.15f), 0.35f), 0);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("FlameRing", [] {
        // This band rises from 350 to 2600 Hz while the low layer closes from 500 to 200 Hz, so
        // the sound opens up and keeps some body.
        Samples s = NoiseOf(Mode::BandPass, 350, 2600, 1.2f, 0.75f, Envelope{0.15f, 0.2f, 0.3f, 0.3f}, 1.0f, 91);
        dsp::Mix(s, NoiseOf(Mode::LowPass, 500, 200, 0.7f, 0.75f, Envelope{0.1f, 0.3f, 0.2f, 0.3f}, 0.8f, 92), 0);
        dsp::Tremolo(s, 23.0f, 0.35f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("CarExplosion", [] {
        Samples s = Boom(1.6f, 70, 101);
        // The crunch goes in at half level and ends within the boom. Both have already been
        // through Drive, so their sum is not saturated again.
        dsp::Mix(s, Crunch(0.6f, 300, 102), 0.0f, 0.5f);
        return Finish(s, 0.95f);
    }));
    r.push_back(Wav("Explosion", [] { return Finish(Boom(1.2f, 85, 111), 0.95f); }));
    r.push_back(Wav("BoxShatter", [] {
        SynthRandom random(121);
        Samples s;
        // The buffer starts empty and ends with the latest splinter, so the clip's length depends
        // on the random starts. It is at most 0.22 + 0.09 = 0.31 s.
        for (int i = 0; i < 9; ++i) {
            const float hz = random.Range(600, 2200);
            dsp::Mix(s,
                     NoiseOf(Mode::BandPass, hz, hz * 0.8f, 4.0f, 0.09f, Perc(0.0005f, 0.02f), random.Range(0.5f, 1.0f),
                             122 + i),
                     random.Range(0.0f, 0.22f));
        }
        dsp::Mix(s, ToneOf(Wave::Sine, 180, 90, 0.12f, Perc(0.001f, 0.03f), 0.6f), 0);
        return Finish(s, 0.85f);
    }));
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the closure runs after the loop variable is gone.
        // The variants grow longer and higher: 0.45 s at 240 Hz, 0.57 s at 330 Hz and 0.69 s at
        // 420 Hz. Seeds ten apart stay clear of the seed + 3 that Crunch also uses.
        r.push_back(Wav("Crash" + std::to_string(i),
                        [i] { return Finish(Crunch(0.45f + 0.12f * i, 240.0f + 90.0f * i, 131 + 10 * i), 0.95f); }));
    }
    r.push_back(Wav("EndlessChallengeFailed", [] {
        Samples s = Arpeggio({67, 63, 60}, 0.16f, 0.4f, Wave::Square, 0.16f, 0.5f);
        // The low saw sags by one semitone, from 48 to 47, under the end of the falling phrase.
        dsp::Mix(s, ToneOf(Wave::Saw, dsp::MidiToHz(48), dsp::MidiToHz(47), 0.6f, Held(0.01f, 0.3f), 0.3f), 0.32f);
        dsp::Filter(s, Mode::LowPass, 2500, 800, 0.8f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("EndlessChallengePartCompleted", [] {
        Samples s = Arpeggio({76, 83}, 0.09f, 0.25f, Wave::Triangle, 0.09f);
        dsp::Mix(s, Bell(dsp::MidiToHz(95), 0.3f, 0.3f), 0.09f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("EndlessChallengeSetCompleted", [] {
        Samples s = Arpeggio({72, 76, 79, 84, 88}, 0.07f, 0.5f, Wave::Square, 0.18f, 0.35f);
        dsp::Filter(s, Mode::LowPass, 5000, 3000, 0.7f);
        // The chord is stacked at time 0 in a separate buffer and then placed as a block. Added
        // after the filter, it keeps its full brightness.
        Samples chord;
        for (int n : {72, 76, 79, 84}) {
            dsp::Mix(chord,
                     ToneOf(Wave::Triangle, dsp::MidiToHz(static_cast<float>(n)), 0, 0.7f,
                            Envelope{0.01f, 0.3f, 0.3f, 0.3f}, 0.3f),
                     0);
        }
        dsp::Mix(s, chord, 0.35f);
        dsp::Mix(s, Bell(dsp::MidiToHz(100), 0.5f, 0.25f), 0.35f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("EndlessExtraLifeUsed", [] {
        Samples s = ToneOf(Wave::Square, 220, 880, 0.45f, Held(0.01f, 0.1f), 0.3f);
        // Here the cutoff opens as the pitch climbs two octaves. The bell is mixed in later;
        // placed before this line, it would be filtered too and the sweep would cover its tail.
        dsp::Filter(s, Mode::LowPass, 800, 4000, 2.0f);
        dsp::Mix(s, Bell(dsp::MidiToHz(88), 0.45f, 0.7f), 0.4f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("SecretKeyFound", [] {
        ToneSpec shimmer;
        shimmer.wave = Wave::Sine;
        Samples s;
        const int notes[] = {81, 85, 88, 93, 97};
        // Notes start 70 ms apart but last 0.6 s, so all five ring together by the end. The gain
        // of 0.6 in Mix leaves room for that overlap.
        for (int i = 0; i < 5; ++i) {
            shimmer.hz = dsp::MidiToHz(static_cast<float>(notes[i]));
            shimmer.seconds = 0.6f;
            shimmer.envelope = Envelope::Percussive(0.004f, 0.2f);
            shimmer.vibratoHz = 7.0f;
            shimmer.vibratoCents = 15.0f;
            dsp::Mix(s, dsp::Tone(shimmer), i * 0.07f, 0.6f);
        }
        // Note 69 is an octave below the first shimmer note and grounds the chord.
        dsp::Mix(s, Bell(dsp::MidiToHz(69), 0.8f, 0.5f), 0.0f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("ExpLevelUp", [] {
        Samples s = Arpeggio({60, 62, 64, 65, 67, 69, 71, 72}, 0.05f, 0.2f, Wave::Square, 0.06f, 0.35f);
        Samples chord;
        for (int n : {72, 76, 79}) {
            dsp::Mix(chord,
                     ToneOf(Wave::Saw, dsp::MidiToHz(static_cast<float>(n)), 0, 0.8f, Envelope{0.01f, 0.4f, 0.2f, 0.3f},
                            0.25f),
                     0);
        }
        // Just the chord is darkened; the scale that leads into it stays bright.
        dsp::Filter(chord, Mode::LowPass, 4000, 1200, 0.8f);
        dsp::Mix(s, chord, 0.4f);
        dsp::Mix(s, Bell(dsp::MidiToHz(96), 0.6f, 0.3f), 0.4f);
        return Finish(s, 0.85f);
    }));
    r.push_back(
        Wav("ExpSlider", [] { return Finish(ToneOf(Wave::Triangle, 1250, 1350, 0.07f, Perc(0.001f, 0.02f)), 0.5f); }));
    r.push_back(Wav("CarUpgraded", [] {
        Samples s = ToneOf(Wave::Square, 180, 720, 0.4f, Held(0.005f, 0.05f), 0.3f);
        dsp::Filter(s, Mode::LowPass, 600, 3000, 3.0f);
        Samples chord;
        for (int n : {67, 71, 74, 79}) {
            dsp::Mix(chord,
                     ToneOf(Wave::Triangle, dsp::MidiToHz(static_cast<float>(n)), 0, 0.5f, Perc(0.005f, 0.2f), 0.35f),
                     0);
        }
        // Chord and boom both land at 0.38 s, 20 ms before the rising sweep ends, so the rise runs
        // straight into the hit.
        dsp::Mix(s, chord, 0.38f);
        dsp::Mix(s, Boom(0.4f, 90, 141), 0.38f, 0.3f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("ElectricDeath", [] {
        Samples s = Zap(1.0f, 60, 151);
        dsp::Mix(s, NoiseOf(Mode::HighPass, 1500, 5000, 0.8f, 0.3f, Perc(0.001f, 0.08f), 0.8f, 152), 0);
        return Finish(s, 0.9f);
    }));
    r.push_back(Wav("LevelWonStinger", [] {
        Samples s;
        // The three arrays are read by the same index and must keep equal lengths. Each start plus
        // its length equals the next start, as in 0.36 + 0.24 = 0.6, so changing one length means
        // moving every later note.
        const int melody[] = {67, 72, 76, 79, 76, 79, 84};
        const float at[] = {0.0f, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f, 0.9f};
        const float len[] = {0.12f, 0.12f, 0.12f, 0.24f, 0.12f, 0.18f, 1.0f};
        for (int i = 0; i < 7; ++i) {
            ToneSpec lead;
            lead.wave = Wave::Square;
            lead.duty = 0.3f;
            lead.hz = dsp::MidiToHz(static_cast<float>(melody[i]));
            lead.seconds = len[i];
            lead.envelope = Envelope{0.005f, 0.3f, 0.6f, 0.04f};
            // Only the long last note gets vibrato. A rate of 0 switches it off in Tone, whatever
            // the depth in cents.
            lead.vibratoHz = i == 6 ? 5.5f : 0.0f;
            lead.vibratoCents = 20.0f;
            lead.gain = 0.35f;
            dsp::Mix(s, dsp::Tone(lead), at[i]);
        }
        Samples chord;
        for (int n : {48, 60, 64, 67}) {
            dsp::Mix(chord,
                     ToneOf(Wave::Saw, dsp::MidiToHz(static_cast<float>(n)), 0, 1.0f, Envelope{0.02f, 0.5f, 0.4f, 0.4f},
                            0.2f),
                     0);
        }
        dsp::Filter(chord, Mode::LowPass, 2500, 800, 0.8f);
        // The chord enters with the last melody note at 0.9 s, and both end at 1.9 s.
        dsp::Mix(s, chord, 0.9f);
        dsp::Mix(s, NoiseOf(Mode::HighPass, 5000, 0, 0.7f, 0.8f, Perc(0.002f, 0.25f), 0.2f, 161), 0.9f);
        return Finish(s, 0.9f);
    }));
    r.push_back(Wav("LevelLostStinger", [] {
        Samples s;
        const int notes[] = {58, 57, 56};
        // The notes fall by semitones every 0.35 s with a 30 ms gap. The closing note follows at
        // 1.05 s, the fourth place in that rhythm, and slides on down from 55 to 54.
        for (int i = 0; i < 3; ++i) {
            dsp::Mix(s,
                     ToneOf(Wave::Saw, dsp::MidiToHz(static_cast<float>(notes[i])), 0, 0.32f, Held(0.02f, 0.05f), 0.4f),
                     i * 0.35f);
        }
        ToneSpec last;
        last.wave = Wave::Saw;
        last.hz = dsp::MidiToHz(55);
        last.endHz = dsp::MidiToHz(54);
        last.seconds = 0.8f;
        last.envelope = Envelope::Held(0.02f, 0.4f);
        last.vibratoHz = 6.0f;
        last.vibratoCents = 35.0f;
        last.gain = 0.4f;
        dsp::Mix(s, dsp::Tone(last), 1.05f);
        dsp::Filter(s, Mode::LowPass, 1200, 700, 1.5f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("DailyTaskRewardClaimed", [] {
        Samples s = Arpeggio({84, 88, 91, 96}, 0.05f, 0.4f, Wave::Sine, 0.12f, 0.7f);
        dsp::Mix(s, Bell(dsp::MidiToHz(79), 0.6f, 0.5f), 0.0f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("CountdownBeep", [] {
        Samples s = ToneOf(Wave::Square, 880, 0, 0.18f, Held(0.003f, 0.04f), 0.4f);
        // A sine at the same pitch strengthens the fundamental, so the beep is fuller and less
        // harsh than the square alone.
        dsp::Mix(s, ToneOf(Wave::Sine, 880, 0, 0.18f, Held(0.003f, 0.04f), 0.6f), 0);
        dsp::Filter(s, Mode::LowPass, 3500, 3500, 0.7f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("CountdownFinalBeep", [] {
        // An octave above the other countdown beep and 0.5 s long instead of 0.18 s, so it stands
        // out as the last one.
        Samples s = ToneOf(Wave::Square, 1760, 0, 0.5f, Envelope{0.003f, 0.25f, 0.3f, 0.1f}, 0.4f);
        dsp::Mix(s, ToneOf(Wave::Sine, 1760, 0, 0.5f, Envelope{0.003f, 0.25f, 0.3f, 0.1f}, 0.6f), 0);
        dsp::Filter(s, Mode::LowPass, 5000, 5000, 0.7f);
        return Finish(s, 0.85f);
    }));
    r.push_back(Wav("WindBlowing", [] {
        Samples s = NoiseOf(Mode::BandPass, 500, 900, 1.8f, 3.0f, Envelope{0.6f, 0.0f, 1.0f, 1.0f}, 1.0f, 171);
        Samples gust = NoiseOf(Mode::BandPass, 1400, 700, 3.0f, 3.0f, Envelope{1.2f, 0.0f, 1.0f, 1.2f}, 0.5f, 172);
        // At 0.7 Hz a swell takes about 1.43 s, so the gust dips to a fifth of its level twice in
        // the clip. The steady wind beneath is mixed separately and fills those dips.
        dsp::Tremolo(gust, 0.7f, 0.8f);
        dsp::Mix(s, gust, 0);
        return Finish(s, 0.7f);
    }));
    r.push_back(Wav("GemReceived", [] {
        Samples s = Bell(dsp::MidiToHz(93), 0.35f, 0.8f);
        dsp::Mix(s, ToneOf(Wave::Sine, dsp::MidiToHz(100), 0, 0.3f, Perc(0.002f, 0.06f), 0.4f), 0.04f);
        return Finish(s, 0.8f);
    }));
    r.push_back(Wav("Coin", [] {
        Samples s = ToneOf(Wave::Square, dsp::MidiToHz(83), 0, 0.07f, Held(0.001f, 0.005f), 0.5f);
        // The higher note starts 5 ms before the first one ends, so the two join without a gap.
        dsp::Mix(s, ToneOf(Wave::Square, dsp::MidiToHz(88), 0, 0.2f, Perc(0.001f, 0.08f), 0.5f), 0.065f);
        dsp::Filter(s, Mode::LowPass, 6000, 6000, 0.7f);
        return Finish(s, 0.7f);
    }));
    r.push_back(Wav("PointGain", [] {
        return Finish(ToneOf(Wave::Triangle, dsp::MidiToHz(84), dsp::MidiToHz(86), 0.14f, Perc(0.002f, 0.05f)), 0.7f);
    }));
    r.push_back(Wav("StarAppears", [] {
        Samples s = Bell(dsp::MidiToHz(88), 0.6f, 0.8f);
        dsp::Mix(s, NoiseOf(Mode::HighPass, 7000, 9000, 0.7f, 0.4f, Perc(0.003f, 0.1f), 0.25f, 181), 0);
        // Seven semitones above the bell and 50 ms late, this adds a small upward sparkle after
        // the strike.
        dsp::Mix(s, ToneOf(Wave::Sine, dsp::MidiToHz(95), 0, 0.4f, Perc(0.002f, 0.1f), 0.4f), 0.05f);
        return Finish(s, 0.85f);
    }));
    return r;
}

}  // namespace synth
