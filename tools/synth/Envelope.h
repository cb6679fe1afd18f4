#pragma once

namespace synth {

/// Amplitude over a note's life: a linear attack, an exponential fall
/// towards the sustain level, and a linear release over the note's last
/// moments (so every note ends at zero without a click).
class Envelope {
public:
    float attack = 0.005f;
    /// Time constant of the fall after the attack; 0 holds full level.
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.01f;

    static Envelope Percussive(float attack, float decay) { return {attack, decay, 0.0f, 0.01f}; }
    static Envelope Held(float attack, float release) { return {attack, 0.0f, 1.0f, release}; }

    /// The level at `t` seconds into a note of `length` seconds.
    float At(float t, float length) const;
};

}  // namespace synth
