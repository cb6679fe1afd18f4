// The Ogg Vorbis reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/OggReader.h"

// Feeds the bytes to the decoder unchanged; the result is ignored, so a refusal passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::OggReader::Decode(std::span<const std::uint8_t>(data, size), error);
    return 0;
}
