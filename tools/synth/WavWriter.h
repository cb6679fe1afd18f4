#pragma once

#include <cstdint>
#include <vector>

namespace synth {

/// Canonical 16-bit PCM WAV images.
class WavWriter {
public:
    /// `interleaved` in [-1, 1] (clipped), `channels` per frame.
    static std::vector<std::uint8_t> Encode(const std::vector<float>& interleaved, int channels, int rate);
};

}  // namespace synth
