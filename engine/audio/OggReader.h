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

    /// What the stream's headers say, without decoding it: false with `error` when they
    /// are unreadable, name an unsupported shape or declare more than a clip may take.
    struct Info {
        int channels = 0;
        int frequency = 0;
        std::uint64_t frames = 0;
    };
    static bool ReadInfo(std::span<const std::uint8_t> bytes, Info& info, std::string& error);
};

}  // namespace engine
