#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

/// Ogg Vorbis images through libvorbisenc, with a fixed stream serial so the
/// same samples always give the same bytes.
class OggWriter {
public:
    /// `quality` is Vorbis VBR quality (-0.1 to 1). Empty with a message on failure.
    static std::vector<std::uint8_t> Encode(const std::vector<float>& interleaved, int channels, int rate,
                                            float quality, std::string& error);
};

}  // namespace synth
