#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioCommandRing.h"
#include "engine/audio/AudioVoiceCommand.h"

namespace engine {

/// The mixer the audio device pulls from. The game thread Submits commands;
/// Mix (on the audio thread, or directly in tests) applies them and sums the
/// playing voices into an interleaved float buffer: linear-interpolated
/// resampling by pitch, per-voice gain, clipped to [-1, 1]. Mix never
/// allocates, locks or waits: a streamed voice whose stream has no frame
/// ready stays silent until it has.
class AudioMixerCore {
public:
    static constexpr int kMaxVoices = 64;
    /// Channels a streamed voice may have.
    static constexpr int kMaxChannels = 8;

    /// `channels` is 1 or 2.
    explicit AudioMixerCore(int frequency = 48000, int channels = 2, std::size_t commandCapacity = 1024);

    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    /// Game thread. Returns the command's sequence number, or 0 when the ring was full.
    std::uint64_t Submit(AudioVoiceCommand command);
    /// The sequence number of the last command Mix has applied.
    std::uint64_t Processed() const { return processed_.load(std::memory_order_acquire); }

    /// Audio thread: fills `frames` interleaved frames.
    void Mix(float* out, int frames);

    /// Whether a voice is sounding; read it from the mixing thread (or a test) only.
    bool VoiceActive(int voice) const { return voices_[static_cast<std::size_t>(voice)].active; }

private:
    struct Voice {
        const float* samples = nullptr;
        // A streamed voice: its frames come from `stream`, and it interpolates between
        // the two it holds (`position` in [0, 1) past `current`).
        AudioStream* stream = nullptr;
        std::array<float, kMaxChannels> current{};
        std::array<float, kMaxChannels> next{};
        bool primed = false;
        bool draining = false;  // `next` is the silence after the last frame
        int frames = 0;
        int channels = 1;
        double position = 0.0;
        double step = 1.0;
        float gain = 1.0f;
        bool loop = false;
        bool paused = false;
        bool active = false;
    };

    void Apply(const AudioVoiceCommand& command);
    void MixVoice(Voice& voice, float* out, int frames);
    void MixStream(Voice& voice, float* out, int frames);
    /// Moves a streamed voice one frame on; false when it must wait for frames (or has ended).
    bool Advance(Voice& voice);

    int frequency_;
    int channels_;
    AudioCommandRing ring_;
    std::uint64_t submitted_ = 0;  // game thread only
    std::atomic<std::uint64_t> processed_{0};
    std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace engine
