// The WAV reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/WavReader.h"

// Feeds the bytes to the decoder unchanged; the result is ignored, so a refusal passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::WavReader::Decode(std::span<const std::uint8_t>(data, size), error);
    return 0;
}
