#pragma once

#include <cstdint>

namespace synth {

/// A small generator of our own (splitmix64), so every recipe renders the
/// same samples on every run and every standard library.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextBits();
    /// Uniform in [0, 1).
    float Unit();
    /// Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }
    /// Uniform in [a, b).
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    std::uint64_t state_;
};

}  // namespace synth
