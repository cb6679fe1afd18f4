#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

/// Renders one note: its pitch (0 for unpitched hits), its held length and its velocity (0 to 1).
using Instrument = std::function<Samples(float hz, float seconds, float velocity)>;

/// A step sequencer: patterns of tokens, one per step, laid on a grid of
/// `stepsPerBeat` steps a beat, rendered to interleaved stereo.
///   "C3" a note, "C3+E3+G3" a chord, "x" / "X" a hit (soft / full),
///   "-" holds the note before one step longer, "." is a rest.
class Sequencer {
public:
    explicit Sequencer(float bpm, int stepsPerBeat = 4, int rate = kRate);

    float StepSeconds() const { return stepSeconds_; }
    /// Lays `pattern` from `startStep` on, `repeats` times end to end, `transpose` semitones up.
    /// Returns the step after the last repeat. Throws on a token that is none of the above.
    int Add(const Instrument& instrument, const std::string& pattern, int startStep, int repeats = 1, float gain = 1.0f,
            float pan = 0.0f, int transpose = 0);
    /// `steps` steps plus `tail` seconds, faded out over the tail.
    Samples Render(int steps, float tail) const;

private:
    struct Event {
        std::shared_ptr<Instrument> instrument;
        int step = 0;
        int length = 1;
        std::vector<float> hz;
        float velocity = 1.0f;
        float gain = 1.0f;
        float pan = 0.0f;
    };

    float stepSeconds_;
    int rate_;
    std::vector<Event> events_;
};

}  // namespace synth
