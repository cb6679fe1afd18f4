/*
 * Steps a 64-bit counter by a fixed odd amount and scrambles each value into random bits.
 */
#include "tools/synth/SynthRandom.h"

namespace synth {

std::uint64_t SynthRandom::NextBits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the result cannot round up to 1.
float SynthRandom::Unit() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1u << 24); }

}  // namespace synth
