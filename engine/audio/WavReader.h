#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

/// A strict RIFF/WAVE reader: PCM 8, 16 and 24 bit and 32-bit float, plain or
/// extensible format. Every declared size is checked against the bytes there
/// are; anything inconsistent is refused with a message.
class WavReader {
public:
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace engine
