/*
 * Keeps a sound source's playback state: one main clip and a fixed set of one-shots, each marked
 * as sounding by a nonzero serial. Play, PlayOneShot and SetTime give out fresh serials, Advance
 * moves the clocks, and a finished playback loses its serial and clip together. Nothing here talks
 * to the mixer; the AudioSystem notices changes by comparing serials with those its voices hold.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip);
    f("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    f("volume", &AudioSource::volume);
    f("pitch", &AudioSource::pitch);
    f("loop", &AudioSource::loop);
    f("mute", &AudioSource::mute);
    f("playOnAwake", &AudioSource::playOnAwake);
    f("spatialBlend", &AudioSource::spatialBlend);
    f("minDistance", &AudioSource::minDistance);
    f("maxDistance", &AudioSource::maxDistance);
    f.Method("Play", &AudioSource::Play);
    f.Method("Stop", &AudioSource::Stop);
    f.Method("Pause", &AudioSource::Pause);
    f.Method("UnPause", &AudioSource::UnPause);
}

const std::vector<AudioSource*>& AudioSource::Active(World& world) {
    return world.EnsureSystem<AudioRegistry>().sources.Items();
}

// One counter serves all sources, so serials tell playbacks apart across objects. Zero means not
// playing, so the counter skips it on overflow: after 4294967295 comes 1.
std::uint32_t AudioSource::NextSerial() {
    static std::uint32_t serial = 0;
    if (++serial == 0) serial = 1;
    return serial;
}

void AudioSource::OnAttached() { AudioRegistry::For(*this).sources.Expect(); }

void AudioSource::OnDetached() { AudioRegistry::For(*this).sources.Forget(); }

void AudioSource::OnActivated() {
    AudioRegistry::For(*this).sources.Add(*this, activePlace_);
    // Runs on each activation, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDeactivated() {
    Stop();
    AudioRegistry::For(*this).sources.Remove(*this, activePlace_);
}

void AudioSource::Play() {
    paused_ = false;
    main_.clip = clip.Shared();
    main_.time = 0.0;
    main_.volumeScale = 1.0f;
    // A missing or empty clip gets serial 0 and is dropped below. That keeps the rule that a
    // nonzero serial comes with a clip, which AdvanceOne relies on when it reads the length.
    main_.serial = main_.clip && main_.clip->samples() > 0 ? NextSerial() : 0;
    if (!main_.serial) main_.clip.reset();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->samples() == 0) return;
    for (Playback& p : oneShots_) {
        if (p.serial) continue;
        p.clip = std::move(oneShot);
        p.time = 0.0;
        p.volumeScale = volumeScale;
        p.serial = NextSerial();
        // Must rise with each serial given to a one-shot: isPlaying and Advance use the count
        // instead of scanning the array.
        ++shotsSounding_;
        return;
    }
}

void AudioSource::Stop() {
    paused_ = false;
    main_.serial = 0;
    main_.time = 0.0;
    main_.clip.reset();
    for (Playback& p : oneShots_) {
        p.serial = 0;
        p.clip.reset();
    }
    shotsSounding_ = 0;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return main_.serial || shotsSounding_ > 0;
}

bool AudioSource::HasPlayback(std::uint32_t serial) const {
    if (serial == 0) return false;
    if (main_.serial == serial) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Playback& p) { return p.serial == serial; });
}

void AudioSource::SetTime(float seconds) {
    if (!main_.clip) return;
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(main_.clip->length()));
    // A voice already sounding restarts at the new place.
    main_.serial = NextSerial();
}

float AudioSource::DistanceGain(float distance) const {
    // A negative minimum counts as 0 and a maximum below the minimum as equal to it. With 1 and 5,
    // distance 2 gives (5 - 2) / (5 - 1) = 0.75. When both ends coincide, the two tests return
    // before the division could be by zero.
    const float lo = std::max(minDistance, 0.0f);
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1.0f;
    if (distance >= hi) return 0.0f;
    return (hi - distance) / (hi - lo);
}

float AudioSource::EffectivePitch() const {
    float rate = pitch;
    if (outputAudioMixerGroup) rate *= outputAudioMixerGroup->EffectivePitch();
    return std::max(rate, 0.0f);
}

bool AudioSource::AdvanceOne(Playback& p, double seconds, bool loops) {
    if (!p.serial) return false;
    const double length = p.clip->length();
    p.time += seconds;
    if (p.time < length) return true;
    if (loops && length > 0.0) {
        // Keeps the overshoot: in a 2 s clip, 2.2 becomes 0.2. The serial stays, so the voice
        // plays on without a restart.
        p.time = std::fmod(p.time, length);
        return true;
    }
    p.serial = 0;
    p.time = 0.0;
    p.clip.reset();
    return false;
}

void AudioSource::Advance(double seconds) {
    // Most sources are silent most frames: they cost one test.
    if (paused_ || seconds <= 0.0 || (!main_.serial && shotsSounding_ == 0)) return;
    const double clipSeconds = seconds * EffectivePitch();
    AdvanceOne(main_, clipSeconds, loop);
    if (shotsSounding_ == 0) return;
    for (Playback& p : oneShots_)
        if (p.serial && !AdvanceOne(p, clipSeconds, false)) --shotsSounding_;
}

}  // namespace engine
