#pragma once

#include <cstdint>

namespace engine {

class AudioMixerCore;

/// The SDL2 output the mixer plays through: float stereo, pulled by SDL's
/// audio thread. Failing to open leaves the game silent (logged once).
class AudioDevice {
public:
    explicit AudioDevice(AudioMixerCore& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return device_ != 0; }

private:
    static void Callback(void* user, std::uint8_t* stream, int length);

    AudioMixerCore& mixer_;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
