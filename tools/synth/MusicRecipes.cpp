/*
 * Synthesises four songs from text patterns. Small factories return instruments, functions that
 * turn a frequency, a length and a strength into samples; a Sequencer collects patterns to be
 * played on them from given steps, and a last stage renders the collection to stereo. Positions
 * are counted in steps, sixteen to the bar, and each song is rendered for sixteen bars. Building
 * the list synthesises nothing: each recipe's lambda captures nothing and sets up its own
 * Sequencer when it is called, so the songs share no state.
 */
#include <string>
#include <vector>

#include "tools/synth/Recipes.h"
#include "tools/synth/Sequencer.h"

namespace synth {

namespace {

using Mode = StateVariableFilter::Mode;
using namespace kit;

constexpr int kStepsPerBar = 16;
constexpr float kOggQuality = 0.0f;

Recipe Ogg(std::string name, std::function<Rendered()> render) {
    return {"music/" + std::move(name) + ".ogg", FileFormat::Ogg, kOggQuality, std::move(render)};
}

// Ignores the frequency and length it is handed, so the drum sounds the same wherever its step
// falls; only the strength changes it. The sine drops from 150 to 42 Hz for the body, and a 10 ms
// burst of noise adds the click. The fixed seed keeps that click identical on every hit.
Instrument Kick() {
    return [](float, float, float v) {
        Samples s = ToneOf(Wave::Sine, 150, 42, 0.3f, Envelope::Percussive(0.001f, 0.07f), v);
        dsp::Mix(s, NoiseOf(Mode::LowPass, 3000, 0, 0.7f, 0.01f, Envelope::Percussive(0.0002f, 0.002f), 0.4f * v, 401),
                 0);
        return s;
    };
}

Instrument Snare() {
    return [](float, float, float v) {
        Samples s = NoiseOf(Mode::BandPass, 1900, 1500, 0.9f, 0.2f, Envelope::Percussive(0.001f, 0.05f), v, 411);
        dsp::Mix(s, ToneOf(Wave::Triangle, 190, 160, 0.12f, Envelope::Percussive(0.001f, 0.04f), 0.5f * v), 0);
        return s;
    };
}

/// "x" closed, "X" open.
Instrument Hat() {
    // The strength only chooses between the two sounds here; loudness stays at 0.5 either way.
    // Above 0.9 the hat rings for 0.2 s instead of 0.05 s, with a slower decay to match.
    return [](float, float, float v) {
        const bool open = v > 0.9f;
        return NoiseOf(Mode::HighPass, 7500, 0, 0.8f, open ? 0.2f : 0.05f,
                       Envelope::Percussive(0.0005f, open ? 0.07f : 0.012f), 0.5f, open ? 421 : 422);
    };
}

Instrument Bass(float cutoff) {
    return [cutoff](float hz, float seconds, float v) {
        // Sounding for 95% of the note leaves a small gap, so repeated notes stay separate. The
        // square below plays at half the frequency, an octave down, and at half the gain.
        Samples s = ToneOf(Wave::Saw, hz, 0, seconds * 0.95f, Envelope{0.003f, 0.3f, 0.7f, 0.03f}, 0.6f * v);
        dsp::Mix(s, ToneOf(Wave::Square, hz * 0.5f, 0, seconds * 0.95f, Envelope{0.003f, 0.3f, 0.7f, 0.03f}, 0.3f * v),
                 0);
        dsp::Filter(s, Mode::LowPass, cutoff, cutoff * 0.5f, 1.5f);
        return s;
    };
}

Instrument Pad(float cutoff) {
    return [cutoff](float hz, float seconds, float v) {
        Samples s;
        // The factor 1.0046 is about 8 cents, so the three saws sit at, just above and just below
        // the pitch and beat slowly against each other. For 440 Hz they are 440, about 442 and
        // about 438 Hz.
        for (float detune : {1.0f, 1.0046f, 1.0f / 1.0046f}) {
            // The tone outlasts its note by 0.2 s and its release takes 0.25 s, so the fade starts
            // 0.05 s before the written end and carries over into the next chord.
            dsp::Mix(
                s, ToneOf(Wave::Saw, hz * detune, 0, seconds + 0.2f, Envelope{0.08f, 0.0f, 1.0f, 0.25f}, 0.18f * v), 0);
        }
        dsp::Filter(s, Mode::LowPass, cutoff, cutoff, 0.7f);
        return s;
    };
}

Instrument Lead(float duty) {
    return [duty](float hz, float seconds, float v) {
        // Filled in by hand because ToneOf has no parameters for duty or vibrato.
        ToneSpec spec;
        spec.wave = Wave::Square;
        spec.duty = duty;
        spec.hz = hz;
        spec.seconds = seconds;
        spec.envelope = Envelope{0.005f, 0.25f, 0.6f, 0.04f};
        spec.vibratoHz = 5.5f;
        spec.vibratoCents = 12.0f;
        spec.gain = 0.3f * v;
        Samples s = dsp::Tone(spec);
        dsp::Filter(s, Mode::LowPass, 3500, 3500, 1.0f);
        return s;
    };
}

Instrument Pluck() {
    return [](float hz, float, float v) {
        // Rings for a fixed 0.35 s whatever the note's length. The saw layer decays twice as fast
        // as the triangle, so the bright edge goes first and a rounder tone remains.
        Samples s = ToneOf(Wave::Triangle, hz, 0, 0.35f, Envelope::Percussive(0.002f, 0.12f), 0.5f * v);
        dsp::Mix(s, ToneOf(Wave::Saw, hz, 0, 0.35f, Envelope::Percussive(0.002f, 0.06f), 0.15f * v), 0);
        dsp::Filter(s, Mode::LowPass, 3000, 800, 1.0f);
        return s;
    };
}

/// One chord root (a transposition) per bar, laid with `pattern` written for a root of 0.
void Progression(Sequencer& seq, const Instrument& instrument, const std::string& pattern,
                 const std::vector<int>& roots, int fromBar, float gain, float pan) {
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Each root gets one pass of the pattern in its own bar: with fromBar 4, roots[2] starts
        // at step (4 + 2) * 16 = 96. The pattern should therefore be one bar, sixteen steps, long.
        seq.Add(instrument, pattern, (fromBar + static_cast<int>(i)) * kStepsPerBar, 1, gain, pan, roots[i]);
    }
}

Rendered Master(const Sequencer& seq, int bars) {
    Samples s = seq.Render(bars * kStepsPerBar, 0.6f);
    // Drive comes before Normalize because it changes the levels; the other way round, the final
    // peak would no longer be the one asked for.
    dsp::Drive(s, 1.3f);
    dsp::Normalize(s, 0.89f);
    return {std::move(s), 2, kRate};
}

}  // namespace

std::vector<Recipe> MusicRecipes() {
    std::vector<Recipe> r;
    r.push_back(Ogg("Menu", [] {
        // Easy-going, in A minor: Am F C G.
        Sequencer seq(100);
        // Semitones from the A the patterns are written in: -4 gives F, 3 gives C and -2 gives G.
        const std::vector<int> roots = {0, -4, 3, -2};
        std::vector<int> song;
        for (int i = 0; i < 4; ++i) song.insert(song.end(), roots.begin(), roots.end());
        // Only root, fifth and octave, with no third, so the same shape fits the minor chord on A
        // and the major chords on F, C and G when transposed.
        Progression(seq, Pad(1300), "A3+E4+A4 - - - - - - - - - - - - - - -", song, 0, 1.0f, 0.0f);
        Progression(seq, Bass(700), "A2 - - . . . A2 . A3 - . . A2 - . .", song, 0, 0.9f, 0.0f);
        // Entering at bar 4, a multiple of the four-chord cycle, keeps these roots in step with
        // the bass and pad that began at bar 0. Another entry bar would put different chords on
        // top of each other.
        Progression(seq, Pluck(), "A4 . E5 . B4 . E5 . A4 . E5 . B4 . A5 .", song, 4, 0.6f, 0.4f);
        seq.Add(Kick(), "x . . . . . . . x . x . . . . .", 4 * kStepsPerBar, 12, 0.9f);
        seq.Add(Snare(), ". . . . x . . . . . . . x . . .", 4 * kStepsPerBar, 12, 0.5f, -0.1f);
        seq.Add(Hat(), ". . x . . . x . . . x . . . x .", 0, 16, 0.5f, 0.3f);
        const std::string tune =
            "E5 - - - D5 - C5 - D5 - - - . . . . C5 - - - B4 - A4 - G4 - - - . . . . "
            "C5 - - - D5 - E5 - G5 - - - E5 - D5 - C5 - - - - - - - . . . . . . . .";
        // The tune is 64 steps, four bars, so two passes from bar 8 end exactly at bar 16.
        seq.Add(Lead(0.5f), tune, 8 * kStepsPerBar, 2, 0.8f, -0.2f);
        return Master(seq, 16);
    }));
    r.push_back(Ogg("Game0", [] {
        // Driving rock in E minor: Em C G D.
        Sequencer seq(140);
        // The same offsets as in the menu song, but counted from E, so they now spell Em, C, G and
        // D.
        const std::vector<int> roots = {0, -4, 3, -2};
        std::vector<int> song;
        for (int i = 0; i < 4; ++i) song.insert(song.end(), roots.begin(), roots.end());
        Progression(seq, Bass(1200), "E2 - E2 - E2 - E3 - E2 - E2 - E3 - E2 -", song, 0, 1.0f, 0.0f);
        Progression(seq, Pad(2200), "E3+B3+E4 - - - - - - - E3+B3+E4 - - - - - - -", song, 0, 0.8f, 0.0f);
        seq.Add(Kick(), "X . . . x . x . X . . . x . . .", 0, 16, 1.0f);
        seq.Add(Snare(), ". . . . X . . . . . . . X . . x", 0, 16, 0.8f, 0.05f);
        seq.Add(Hat(), "x . x . x . x . x . x . x . X .", 0, 16, 0.5f, -0.3f);
        const std::string riff =
            "E5 - G5 - A5 - B5 - - - A5 - G5 - E5 - "
            "C5 - - - E5 - G5 - - - E5 - D5 - C5 - "
            "B4 - D5 - G5 - B5 - - - A5 - G5 - D5 - "
            "F#5 - - - - - A5 - - - F#5 - D5 - - -";
        seq.Add(Lead(0.35f), riff, 4 * kStepsPerBar, 1, 0.8f, 0.2f);
        // The riff returns for bars 12 to 15 with a narrower pulse than in bars 4 to 7, which
        // changes its tone but not its notes.
        seq.Add(Lead(0.25f), riff, 12 * kStepsPerBar, 1, 0.8f, 0.2f);
        // These four bars fill the space between the two riffs. They are written out rather than
        // transposed because the chord quality changes: E to G is a minor third, while C to E in
        // the next bar is a major one.
        seq.Add(Pluck(), "E5 B4 E5 G5 E5 B4 E5 G5 E5 B4 E5 G5 E5 B4 E5 G5", 8 * kStepsPerBar, 1, 0.5f, -0.4f);
        seq.Add(Pluck(), "C5 G4 C5 E5 C5 G4 C5 E5 C5 G4 C5 E5 C5 G4 C5 E5", 9 * kStepsPerBar, 1, 0.5f, -0.4f);
        seq.Add(Pluck(), "G4 D5 G5 B5 G4 D5 G5 B5 G4 D5 G5 B5 G4 D5 G5 B5", 10 * kStepsPerBar, 1, 0.5f, -0.4f);
        seq.Add(Pluck(), "D5 A4 D5 F#5 D5 A4 D5 F#5 D5 A4 D5 F#5 D5 A4 D5 F#5", 11 * kStepsPerBar, 1, 0.5f, -0.4f);
        return Master(seq, 16);
    }));
    r.push_back(Ogg("Game1", [] {
        // A synth chase in D minor: Dm Bb C A.
        Sequencer seq(128);
        const std::vector<int> roots = {0, -4, -2, -5};
        std::vector<int> song;
        for (int i = 0; i < 4; ++i) song.insert(song.end(), roots.begin(), roots.end());
        // The bass plays on steps 2, 6, 10 and 14, between the kicks on 0, 4, 8 and 12.
        Progression(seq, Bass(900), ". . D2 . . . D2 . . . D2 . . . D3 .", song, 0, 1.0f, 0.0f);
        Progression(seq, Pluck(), "D4 F4 A4 D5 A4 F4 D4 F4 A4 D5 A4 F4 D4 F4 A4 F4", song, 0, 0.55f, 0.35f);
        Progression(seq, Pad(1600), "D3+A3+F4 - - - - - - - - - - - - - - -", song, 8, 0.7f, -0.1f);
        seq.Add(Kick(), "X . . . X . . . X . . . X . . .", 0, 16, 1.0f);
        seq.Add(Snare(), ". . . . X . . . . . . . X . . .", 4 * kStepsPerBar, 12, 0.7f);
        seq.Add(Hat(), "x x X x x x X x x x X x x x X x", 0, 16, 0.35f, -0.3f);
        const std::string line =
            "A5 - - - F5 - - - D5 - E5 - F5 - G5 - "
            "F5 - - - D5 - - - Bb4 - - - D5 - - - "
            "E5 - - - G5 - - - C6 - - - Bb5 - A5 - "
            "A5 - - - - - - - C#5 - - - E5 - - -";
        seq.Add(Lead(0.5f), line, 4 * kStepsPerBar, 3, 0.75f, -0.15f);
        return Master(seq, 16);
    }));
    r.push_back(Ogg("Game2", [] {
        // Bouncy and bright, in G: G C D C.
        Sequencer seq(116);
        const std::vector<int> roots = {0, 5, 7, 5};
        std::vector<int> song;
        for (int i = 0; i < 4; ++i) song.insert(song.end(), roots.begin(), roots.end());
        Progression(seq, Bass(1000), "G2 - . G2 . . D3 . G2 - . G2 . F#2 G2 .", song, 0, 1.0f, 0.0f);
        // Full major triads can be transposed here because G, C and D are all major chords.
        Progression(seq, Pluck(), ". . G4+B4+D5 . . . G4+B4+D5 . . . G4+B4+D5 . . . G4+B4+D5 .", song, 0, 0.45f, 0.3f);
        seq.Add(Kick(), "X . . . . . x . X . . . . . . .", 0, 16, 1.0f);
        seq.Add(Snare(), ". . . . X . . . . . . . X . . .", 0, 16, 0.7f);
        seq.Add(Hat(), "x . x x x . x x x . x x x . X .", 0, 16, 0.4f, -0.25f);
        const std::string tune =
            "B5 - A5 - G5 - - - D5 - - - G5 - B5 - "
            "D6 - - - B5 - G5 - E5 - - - - - - - "
            "E5 - G5 - C6 - - - B5 - A5 - G5 - E5 - "
            "F#5 - - - A5 - - - D6 - - - - - - -";
        seq.Add(Lead(0.3f), tune, 4 * kStepsPerBar, 3, 0.75f, -0.2f);
        return Master(seq, 16);
    }));
    return r;
}

}  // namespace synth
