/*
 * Connects the mixer to SDL's audio output. Open starts the audio subsystem, opens a device in the
 * mixer's own format and sets it running; SDL then calls Callback on its own thread, which has the
 * mixer fill each buffer. SDL holds a pointer to this object and the callback uses the mixer, so
 * both must stay alive until Close.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <string>

#include "engine/audio/AudioMixerCore.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

// The flag is shared by all devices, so later failures, even with another cause, are not logged.
void WarnOnce(const std::string& message) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("audio: " + message + "; continuing without sound");
}

}  // namespace

AudioDevice::AudioDevice(AudioMixerCore& mixer) : mixer_(mixer) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnOnce(std::string("no audio subsystem (") + SDL_GetError() + ")");
        return false;
    }
    // Remembered apart from the device so that Close can undo the initialization even when no
    // device opened.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer_.Frequency();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_.Channels());
    // Counted in frames: at 48000 Hz, 1024 frames are about 21 ms of sound per callback.
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the hardware wants, so the mixer's format holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        WarnOnce(std::string("cannot open the audio device (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    // SDL opens devices paused; no callback comes until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_) {
        // The device goes before the subsystem; once this returns, the callback no longer runs.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void AudioDevice::Callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<AudioDevice*>(user);
    // SDL gives the length in bytes: 8192 bytes of stereo floats at 8 bytes a frame make 1024
    // frames.
    const int frameBytes = static_cast<int>(sizeof(float)) * self->mixer_.Channels();
    self->mixer_.Mix(reinterpret_cast<float*>(stream), length / frameBytes);
}

}  // namespace engine
