/*
 * Connects the playback state of a world's sources to the voices of a mixer. Each late update
 * first lets SyncVoices stop voices whose playback is gone, then start or update one for each
 * sounding playback, and finally advances the sources' clocks. A slot per voice records the owner
 * and serial it plays and keeps the clip or stream alive, because the audio thread reads them
 * through raw pointers. Without a mixer only the clocks run.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world, AudioOutput output) : world_(world) {
    const bool wantDevice = output == AudioOutput::Device && !Application::IsHeadless();
    if (wantDevice || output == AudioOutput::Manual) mixer_ = std::make_unique<AudioMixerCore>(kOutputFrequency, 2);
    if (wantDevice) {
        device_ = std::make_unique<AudioDevice>(*mixer_);
        // When the device does not open, the system falls back to keeping state only. The device
        // goes first because it was built on a reference to the mixer.
        if (!device_->Open()) {
            device_.reset();
            mixer_.reset();
        }
    }
    world_.AddSystem(*this);
    world_.AttachSystem(*this);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(*this);
    world_.DetachSystem(*this);
    device_.reset();  // the audio thread stops before the mixer goes
}

bool AudioSystem::DeviceOpen() const { return device_ && device_->IsOpen(); }

float AudioSystem::GainOf(const AudioSource& source, float volumeScale) {
    if (source.mute) return 0.0f;
    float gain = source.volume * volumeScale * AudioListener::volume();
    if (source.outputAudioMixerGroup) gain *= source.outputAudioMixerGroup->EffectiveGain();
    const float blend = Mathf::Clamp01(source.spatialBlend);
    if (blend > 0.0f) {
        if (AudioListener* listener = AudioListener::Main(World::Of(source))) {
            const float d = Vector3::Distance(source.transform().Position(), listener->transform().Position());
            // Blends between no roll-off and full roll-off: with a distance gain of 0.25 and a
            // blend of 0.5 the factor is 1 - 0.75 × 0.5 = 0.625. Without a main listener the
            // source plays unattenuated.
            gain *= 1.0f + (source.DistanceGain(d) - 1.0f) * blend;
        }
    }
    return gain;
}

void AudioSystem::LateUpdate() {
    // A global pause stops the clocks with a zero step, but SyncVoices still runs, so the voices
    // are told to pause.
    const double dt = AudioListener::pause() ? 0.0 : static_cast<double>(Time::UnscaledDeltaTime());
    // Voices start before the state advances, so a one-shot shorter than a frame is still heard.
    if (mixer_) SyncVoices();
    for (AudioSource* source : AudioSource::Active(world_))
        if (source) source->Advance(dt);
}

void AudioSystem::StopVoice(int index) {
    VoiceSlot& slot = slots_[static_cast<std::size_t>(index)];
    AudioVoiceCommand c;
    c.kind = AudioVoiceCommand::Kind::Stop;
    c.voice = index;
    const std::uint64_t seq = mixer_->Submit(c);
    slot.busy = false;
    slot.serial = 0;
    // When the ring was full the stop is lost; keep the clip until a later command is seen.
    slot.releasedAt = seq ? seq : UINT64_MAX;
    // The slot stays busy with serial 0, which no playback matches, so the next SyncVoices finds
    // it dead and sends the stop again.
    if (!seq) slot.busy = true;
}

int AudioSystem::FindFreeSlot() {
    const std::uint64_t processed = mixer_->Processed();
    for (int i = 0; i < AudioMixerCore::kMaxVoices; ++i) {
        VoiceSlot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.busy) continue;
        // The audio thread may still read the old samples until it has processed the stop. If that
        // was command 41 and the mixer has processed 40, the slot is passed over; at 41 its clip
        // and stream are released and the voice is reused.
        if ((slot.clip || slot.stream) && slot.releasedAt > processed) continue;
        slot.clip.reset();
        slot.stream.reset();
        return i;
    }
    return -1;
}

void AudioSystem::SyncVoices() {
    for (int i = 0; i < AudioMixerCore::kMaxVoices; ++i) {
        VoiceSlot& slot = slots_[static_cast<std::size_t>(i)];
        if (!slot.busy) continue;
        // Looked up by id on each pass, so the slot holds no pointer that could outlive its
        // source.
        auto* owner = dynamic_cast<AudioSource*>(world_.Resolve(slot.owner));
        const std::vector<AudioSource*>& active = AudioSource::Active(world_);
        const bool alive = owner && slot.serial != 0 && owner->HasPlayback(slot.serial) &&
                           std::find(active.begin(), active.end(), owner) != active.end();
        if (!alive) StopVoice(i);
    }

    for (AudioSource* source : AudioSource::Active(world_)) {
        if (!source) continue;
        const float rate = source->EffectivePitch();
        const bool paused = source->paused() || AudioListener::pause();
        auto sync = [&](AudioSource::Playback& p, float volumeScale, bool loops) {
            if (!p.serial) return;
            AudioVoiceCommand c;
            c.gain = GainOf(*source, volumeScale);
            c.pitch = rate;
            c.paused = paused;
            c.loop = loops;
            c.frequency = p.clip->frequency();
            // A playback's voice index is not cleared when it ends or restarts, so it may point at
            // a slot now used by another. Only a matching serial proves the voice is still its
            // own.
            const bool owned = p.voice >= 0 && slots_[static_cast<std::size_t>(p.voice)].busy &&
                               slots_[static_cast<std::size_t>(p.voice)].serial == p.serial;
            if (owned) {
                c.kind = AudioVoiceCommand::Kind::Update;
                c.voice = p.voice;
                // The result can be ignored: a lost update is made good by the one sent next
                // frame.
                mixer_->Submit(c);
                if (AudioStream* stream = slots_[static_cast<std::size_t>(p.voice)].stream.get()) {
                    std::string error;
                    if (!stream->Fill(loops, error)) Log::Warning(p.clip->Path() + ": " + error);
                }
                return;
            }
            std::unique_ptr<AudioStream> stream;
            if (p.clip->Streams()) {
                std::string error;
                stream = p.clip->OpenStream(static_cast<std::uint64_t>(p.time * p.clip->frequency()), error);
                if (!stream) {
                    Log::Warning(error);
                    return;
                }
                // Filled before the start is submitted, so the voice has frames waiting when the
                // mixer first asks.
                if (!stream->Fill(loops, error)) Log::Warning(p.clip->Path() + ": " + error);
            } else if (!p.clip->IsDecoded()) {
                std::string error;
                if (!p.clip->EnsureDecoded(error)) Log::Warning(error);
            }
            if (p.clip->samples() <= 0) return;
            const int index = FindFreeSlot();
            if (index < 0) return;  // every voice busy: this one stays silent but keeps its state
            c.kind = AudioVoiceCommand::Kind::Start;
            c.voice = index;
            c.samples = stream ? nullptr : p.clip->Data().data();
            c.stream = stream.get();
            c.frames = p.clip->samples();
            c.channels = p.clip->channels();
            // Starts where the clock stands now, which also fits a playback that had to wait for a
            // voice: 1.5 s at 48000 Hz is frame 72000.
            c.startFrame = p.time * p.clip->frequency();
            // The slot is written only once the command is accepted. On failure it stays free, the
            // new stream is dropped, and the next frame tries again.
            if (!mixer_->Submit(c)) return;
            VoiceSlot& slot = slots_[static_cast<std::size_t>(index)];
            slot.owner = source->Id();
            slot.serial = p.serial;
            // The playback drops its own reference when it ends, so this one keeps the samples
            // alive until the stop is processed.
            slot.clip = p.clip;
            // Moving the owner leaves the stream object where it is, so the pointer already
            // submitted stays valid.
            slot.stream = std::move(stream);
            slot.busy = true;
            p.voice = index;
        };
        sync(source->MutableMainPlayback(), 1.0f, source->loop);
        for (AudioSource::Playback& p : source->MutableOneShots()) sync(p, p.volumeScale, false);
    }
}

}  // namespace engine
