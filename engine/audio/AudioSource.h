#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;
class World;

/// Plays clips on its object. The playback state (time, is-playing) lives
/// here and advances in the AudioSystem each frame, device or not, in real
/// time: the time scale does not slow it; only Pause or AudioListener::pause
/// stop it. The rate is pitch times the output group's pitch; pitch is read
/// every frame, so changing it retunes one-shots that are still sounding.
class AudioSource : public Component {
public:
    /// One-shots sounding at once per source; more are dropped.
    static constexpr int kMaxOneShots = 8;

    static void Describe(Fields<AudioSource>& f);

    AssetRef<AudioClip> clip;
    AssetRef<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    /// 0 = 2D (no distance attenuation), 1 = fully 3D.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    /// Plays `clip` from the start (one-shots go on).
    void Play();
    /// Plays `oneShot` once on top of whatever plays, scaled by `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(oneShot.Shared(), volumeScale);
    }
    /// Ends the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    /// The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    /// Seconds into the playing clip.
    float time() const { return static_cast<float>(main_.time); }
    void SetTime(float seconds);

    /// Linear roll-off: 1 up to minDistance, falling to 0 at maxDistance.
    float DistanceGain(float distance) const;

    /// Playback rate: pitch times the output group's pitch, never negative.
    float EffectivePitch() const;
    /// Advances every playback by `seconds` of real time.
    void Advance(double seconds);

    /// One sounding clip; the AudioSystem maps it onto a mixer voice.
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        std::uint32_t serial = 0;  ///< 0 = not playing
        int voice = -1;
        bool looping = false;
    };
    const Playback& MainPlayback() const { return main_; }
    const std::array<Playback, kMaxOneShots>& OneShots() const { return oneShots_; }
    Playback& MutableMainPlayback() { return main_; }
    std::array<Playback, kMaxOneShots>& MutableOneShots() { return oneShots_; }
    bool paused() const { return paused_; }
    /// Whether `serial` still names one of this source's playbacks.
    bool HasPlayback(std::uint32_t serial) const;

    /// The sources on active objects of a world (null entries for those
    /// that stop while the list is read).
    static const std::vector<AudioSource*>& Active(World& world);

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    static std::uint32_t NextSerial();
    bool AdvanceOne(Playback& p, double seconds, bool loops);

    Playback main_;
    std::array<Playback, kMaxOneShots> oneShots_{};
    int shotsSounding_ = 0;  ///< one-shots with a serial
    bool paused_ = false;
    int activePlace_ = -1;  ///< in the world's audio registry
};

}  // namespace engine
