#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

class AudioStream;

/// Sound: interleaved float samples in [-1, 1] from a WAV or Ogg Vorbis file.
/// An Ogg file loaded from disk is not decoded at load. One of at least
/// kStreamSeconds (music) keeps only its path and streams from its file while
/// it plays (`Streams`, `OpenStream`); a shorter one keeps its encoded bytes and
/// is decoded whole the first time it is played (`EnsureDecoded`, on the game's
/// thread). So a load decodes nothing, and a run without sound decodes nothing
/// at all. Samples never change once decoded, so the audio thread may read them
/// while the game holds a reference.
class AudioClip : public Asset {
public:
    /// Decoded samples of one clip above this many bytes are refused before
    /// they are allocated: 64 MiB is six minutes of 44.1 kHz stereo.
    static constexpr std::size_t kMaxDecodedBytes = std::size_t{64} << 20;
    /// Files above this size are refused before reading: no supported file
    /// decodes to fewer bytes than it holds.
    static constexpr std::uintmax_t kMaxFileBytes = kMaxDecodedBytes;
    /// Decoded clips above this many frames are refused (20 minutes at 48 kHz).
    static constexpr std::size_t kMaxFrames = 48000u * 60u * 20u;
    /// Ogg files loaded from disk at least this long stream rather than decode whole.
    static constexpr float kStreamSeconds = 10.0f;

    /// Whether `frames` frames of `channels` channels fit kMaxFrames and kMaxDecodedBytes.
    static bool DecodedFits(std::uint64_t frames, int channels) {
        return channels > 0 && frames <= kMaxFrames &&
               frames * static_cast<std::uint64_t>(channels) <= kMaxDecodedBytes / sizeof(float);
    }

    AudioClip() = default;

    /// A clip of `samples` (interleaved, `channels` per frame); null with a message when the shape is wrong.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int frequency,
                                                  std::string& error);
    /// Reads a ".wav" or ".ogg" file (chosen by its first bytes).
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);
    /// Decodes a whole file held in memory.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string& error);

    /// Decodes a clip loaded undecoded; true when the samples are there. Game thread only:
    /// call it before the samples are handed to the audio thread.
    bool EnsureDecoded(std::string& error);
    bool IsDecoded() const { return encoded_.empty() && !streams_; }
    /// Plays from its file through an AudioStream (until EnsureDecoded decodes it whole).
    bool Streams() const { return streams_; }
    /// A stream of the clip's file from frame `startFrame`; null with `error` when the file cannot be
    /// read as it was at load, and the clip is silent from then on. Game thread only.
    std::unique_ptr<AudioStream> OpenStream(std::uint64_t startFrame, std::string& error);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Frames (samples per channel).
    int samples() const { return static_cast<int>(frames_); }
    /// Seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f;
    }
    /// Empty until decoded.
    const std::vector<float>& Data() const { return data_; }

private:
    std::vector<std::uint8_t> encoded_;
    bool streams_ = false;
    std::vector<float> data_;
    std::size_t frames_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
};

}  // namespace engine
