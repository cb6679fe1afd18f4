#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An Ogg Vorbis file played from disk: the game thread decodes it in small
/// blocks into a fixed ring of frames (Fill, once a frame), the audio thread
/// takes frames out (ReadFrame). One producer, one consumer, no locks; the
/// ring is allocated once when the stream opens. Looping wraps to the start
/// in the decoder, so the mixer sees one endless run of frames. A stream that
/// breaks (a damaged page, a changed format) ends where it broke and stays
/// silent.
class AudioStream {
public:
    /// Frames the ring holds: about 0.7 s at 48 kHz, over any frame's stall.
    static constexpr std::size_t kRingFrames = 32768;
    /// Frames decoded at a time.
    static constexpr int kBlockFrames = 1024;

    /// Opens `file`, which must decode to `channels` channels at `frequency` Hz, at
    /// frame `startFrame`; null with `error` when it cannot be read as such.
    static std::unique_ptr<AudioStream> Open(const std::filesystem::path& file, int channels, int frequency,
                                             std::uint64_t startFrame, std::string& error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int Channels() const { return channels_; }

    /// Game thread: decodes until the ring is nearly full or the file ends (from
    /// its start again when `loop`). False, with `error`, on the call where the stream breaks.
    bool Fill(bool loop, std::string& error);
    /// Audio thread: the next frame into `out` (Channels() floats); false when none is ready.
    bool ReadFrame(float* out);
    /// No frame will come any more (the end, or where it broke): read by the audio thread.
    bool Ended() const { return ended_.load(std::memory_order_acquire); }
    /// Frames waiting in the ring.
    std::size_t Buffered() const {
        return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    }

private:
    struct Decoder;
    AudioStream() = default;

    std::unique_ptr<Decoder> decoder_;  // game thread only
    std::vector<float> ring_;
    int channels_ = 0;
    int frequency_ = 0;
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
    std::atomic<bool> ended_{false};
};

}  // namespace engine
