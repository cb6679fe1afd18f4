#pragma once

#include <cstdint>

namespace engine {

class AudioStream;

/// One instruction from the game thread to the mixer, copied through the ring.
/// A Start names the clip's samples or a stream of it; the game keeps either
/// alive until the mixer has processed the Stop that follows (see
/// AudioMixerCore::Processed).
struct AudioVoiceCommand {
    enum class Kind : std::uint8_t { Start, Update, Stop };

    Kind kind = Kind::Stop;
    int voice = 0;
    std::uint64_t sequence = 0;  ///< set by AudioMixerCore::Submit
    const float* samples = nullptr;
    AudioStream* stream = nullptr;  ///< instead of samples: frames taken from the stream as they play
    int frames = 0;
    int channels = 1;
    int frequency = 48000;
    bool loop = false;
    bool paused = false;
    float gain = 1.0f;
    float pitch = 1.0f;  ///< playback-rate multiplier, source and group pitch together
    double startFrame = 0.0;
};

}  // namespace engine
