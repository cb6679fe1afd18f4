/*
 * Turns text patterns into timed note events and mixes them into one interleaved stereo buffer.
 * Add only parses and stores, so it can be called repeatedly with different instruments, and its
 * return value can serve as the start step of the pattern that follows. Render then plays the
 * stored events through their instruments and leaves them untouched.
 */
#include "tools/synth/Sequencer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

// A step lasts 60 / bpm / stepsPerBeat seconds: 120 bpm with 4 steps a beat gives 0.125 s. Both
// divisors must be above zero.
Sequencer::Sequencer(float bpm, int stepsPerBeat, int rate)
    : stepSeconds_(60.0f / bpm / static_cast<float>(stepsPerBeat)), rate_(rate) {}

int Sequencer::Add(const Instrument& instrument, const std::string& pattern, int startStep, int repeats, float gain,
                   float pan, int transpose) {
    // One copy of the instrument is shared by all events of this call.
    auto shared = std::make_shared<Instrument>(instrument);
    std::vector<std::string> tokens;
    {
        std::istringstream in(pattern);
        std::string token;
        while (in >> token) tokens.push_back(token);
    }
    int step = startStep;
    for (int r = 0; r < repeats; ++r) {
        // Reset for each repeat, so a "-" that opens the pattern does not lengthen the last note
        // of the repeat before.
        Event* last = nullptr;
        for (const std::string& token : tokens) {
            if (token == ".") {
                last = nullptr;
            } else if (token == "-") {
                // With no note to hold, after a rest or at the start, "-" is just a silent step.
                if (last) ++last->length;
            } else {
                Event e;
                e.instrument = shared;
                e.step = step;
                e.gain = gain;
                e.pan = pan;
                if (token == "x" || token == "X") {
                    e.velocity = token == "x" ? 0.7f : 1.0f;
                    e.hz.push_back(0.0f);
                } else {
                    // Splits a chord at its plus signs: in "C3+E3" the first name is characters 0
                    // to 1, the second starts at 3, and from = 6 ends the loop.
                    std::size_t from = 0;
                    while (from <= token.size()) {
                        std::size_t plus = token.find('+', from);
                        if (plus == std::string::npos) plus = token.size();
                        const int note = dsp::NoteNumber(token.c_str() + from, static_cast<int>(plus - from));
                        // Events stored before the bad token stay in the sequencer.
                        if (note < 0) throw std::runtime_error("not a pattern token: \"" + token + "\"");
                        e.hz.push_back(dsp::MidiToHz(static_cast<float>(note + transpose)));
                        from = plus + 1;
                    }
                }
                events_.push_back(std::move(e));
                // Taken again after every push, because push_back may move the events and leave an
                // older pointer dangling.
                last = &events_.back();
            }
            ++step;
        }
    }
    return step;
}

Samples Sequencer::Render(int steps, float tail) const {
    const float length = static_cast<float>(steps) * stepSeconds_ + tail;
    Samples left = dsp::Silence(length, rate_);
    Samples right = dsp::Silence(length, rate_);
    for (const Event& e : events_) {
        // Events starting at or past the end are dropped; a note that starts earlier may still
        // ring into the tail.
        if (e.step >= steps) continue;
        const float at = static_cast<float>(e.step) * stepSeconds_;
        // Equal-power pan.
        const float angle = (e.pan + 1.0f) * 0.25f * 3.14159265f;
        // Pan -1 gives angle 0, so left only; pan 0 gives a quarter of pi, about 0.707 on each
        // side.
        const float gl = std::cos(angle) * e.gain;
        const float gr = std::sin(angle) * e.gain;
        for (float hz : e.hz) {
            const Samples note = (*e.instrument)(hz, static_cast<float>(e.length) * stepSeconds_, e.velocity);
            dsp::Mix(left, note, at, gl, rate_);
            dsp::Mix(right, note, at, gr, rate_);
        }
    }
    // Both channels get the same exact length, which the interleaving below relies on.
    left.resize(static_cast<std::size_t>(std::lround(length * rate_)), 0.0f);
    right.resize(left.size(), 0.0f);
    dsp::FadeOut(left, tail, rate_);
    dsp::FadeOut(right, tail, rate_);
    Samples out(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

}  // namespace synth
