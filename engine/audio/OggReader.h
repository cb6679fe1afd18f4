#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

/// Decodes a whole Ogg Vorbis file from memory through libvorbisfile.
/// Damaged streams (holes, changing channel counts) are refused.
class OggReader {
public:
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace engine
