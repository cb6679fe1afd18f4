#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioStream.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;
class AudioDevice;
class AudioSource;

/// Advances every active AudioSource once a frame after the late updates, in
/// real time (the time scale does not stop audio; AudioListener::pause
/// does), and when there is a mixer maps their playbacks onto its voices:
/// gain = volume × one-shot scale × group gains × 3D roll-off × listener volume,
/// rate = pitch × group pitch. Registers itself with its world. Streamed
/// clips (music) are decoded here, a few blocks a frame, into their voices'
/// streams; nothing is decoded without a mixer.
class AudioSystem final : private WorldSystem {
public:
    static constexpr int kOutputFrequency = 48000;

    explicit AudioSystem(World& world, AudioOutput output = AudioOutput::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The mixer, when the output is a device or Manual; null otherwise.
    AudioMixerCore* Mixer() { return mixer_.get(); }
    bool DeviceOpen() const;

    /// The gain a source's playback sounds at now (with `volumeScale` for one-shots).
    static float GainOf(const AudioSource& source, float volumeScale);

private:
    struct VoiceSlot {
        ObjectId owner{};
        std::uint32_t serial = 0;
        std::shared_ptr<AudioClip> clip;      // kept until the mixer has seen the voice stop
        std::unique_ptr<AudioStream> stream;  // a streamed clip's frames, kept as long
        std::uint64_t releasedAt = 0;
        bool busy = false;
    };

    void LateUpdate() override;
    void SyncVoices();
    void StopVoice(int index);
    int FindFreeSlot();

    World& world_;
    std::unique_ptr<AudioMixerCore> mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::array<VoiceSlot, AudioMixerCore::kMaxVoices> slots_{};
};

}  // namespace engine
