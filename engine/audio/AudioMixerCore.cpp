/*
 * Mixes voices on the audio thread under commands from the game thread. Submit numbers a command
 * and queues it; Mix drains the queue through Apply, reports the last number applied, then adds
 * each active, unpaused voice to the buffer. MixVoice reads samples in memory, while MixStream
 * pulls frames through Advance. The voices belong to the mixing thread, so the game reaches them
 * only by commands.
 */
#include "engine/audio/AudioMixerCore.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioStream.h"

namespace engine {

// The frequency is at least 1 because Apply divides by it; a channel count other than 1 becomes 2.
AudioMixerCore::AudioMixerCore(int frequency, int channels, std::size_t commandCapacity)
    : frequency_(std::max(frequency, 1)), channels_(channels == 1 ? 1 : 2), ring_(commandCapacity) {}

// Numbers start at 1, leaving 0 to mean refused, also for a voice out of range. The count moves
// only after a successful push, so refused commands leave no gaps.
std::uint64_t AudioMixerCore::Submit(AudioVoiceCommand command) {
    if (command.voice < 0 || command.voice >= kMaxVoices) return 0;
    command.sequence = submitted_ + 1;
    if (!ring_.TryPush(command)) return 0;
    return ++submitted_;
}

void AudioMixerCore::Apply(const AudioVoiceCommand& c) {
    Voice& v = voices_[static_cast<std::size_t>(c.voice)];
    switch (c.kind) {
        case AudioVoiceCommand::Kind::Start:
            // A stream's channels must fit the fixed frame arrays; a voice in memory needs samples
            // and at least one frame. Otherwise the slot falls silent.
            if (c.stream ? c.channels < 1 || c.channels > kMaxChannels
                         : !c.samples || c.frames <= 0 || c.channels < 1) {
                v.active = false;
                break;
            }
            v.samples = c.samples;
            v.stream = c.stream;
            v.frames = c.frames;
            v.channels = c.channels;
            // A stream starts where it was opened.
            v.position = c.stream ? 0.0 : std::clamp(c.startFrame, 0.0, static_cast<double>(c.frames));
            v.primed = false;
            v.draining = false;
            v.active = true;
            [[fallthrough]];
        case AudioVoiceCommand::Kind::Update:
            v.gain = c.gain;
            v.loop = c.loop;
            v.paused = c.paused;
            // Source frames per output frame: 44100 Hz at pitch 1 into 48000 Hz gives 0.91875. A
            // negative pitch becomes 0 and holds the position.
            v.step = std::max(0.0, static_cast<double>(c.pitch)) * static_cast<double>(c.frequency) / frequency_;
            break;
        // Once Processed reaches this command's number, the voice has let go of the samples or
        // stream it was playing.
        case AudioVoiceCommand::Kind::Stop:
            v.active = false;
            v.samples = nullptr;
            v.stream = nullptr;
            break;
    }
}

// When the stream ends, one call brings in a silent frame so the last real one fades out, and the
// following call ends the voice.
bool AudioMixerCore::Advance(Voice& v) {
    if (v.draining) {
        // Past the silence after the last frame: the voice is done.
        v.active = false;
        v.stream = nullptr;
        return false;
    }
    std::array<float, kMaxChannels> incoming{};
    if (!v.stream->ReadFrame(incoming.data())) {
        // Read the end only after an empty read: frames written before it was set are all taken.
        if (!v.stream->Ended() || v.stream->Buffered() > 0) return false;
        v.draining = true;
    }
    v.current = v.next;
    v.next = incoming;
    return true;
}

namespace {
// One output frame: mono output takes the average of the voice's two sides.
inline void AddFrame(float* out, int i, int outChannels, float left, float right, float gain) {
    if (outChannels == 1) {
        out[i] += 0.5f * (left + right) * gain;
    } else {
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
    }
}
}  // namespace

void AudioMixerCore::MixStream(Voice& v, float* out, int frames) {
    if (!v.primed) {
        // The first two frames: one to sound, one to blend into.
        if (v.stream->Buffered() < 2 && !v.stream->Ended()) return;
        // The first call puts frame 0 in next; the second moves it to current and fetches frame 1.
        // A one-frame stream gets silence as its second.
        if (!Advance(v) || !Advance(v)) {
            // Advance may already have cleared the stream, hence the null test.
            if (v.stream && v.stream->Ended()) {
                v.active = false;
                v.stream = nullptr;
            }
            return;
        }
        v.primed = true;
    }
    for (int i = 0; i < frames; ++i) {
        // A fast voice can pass several frames at once: position 2.5 takes two and leaves 0.5. If
        // frames run out, the position stays at 1 or more and the next Mix resumes here.
        while (v.position >= 1.0) {
            if (!Advance(v)) return;  // waiting for frames, or done
            v.position -= 1.0;
        }
        const float frac = static_cast<float>(v.position);
        auto sample = [&](int c) { return v.current[c] + (v.next[c] - v.current[c]) * frac; };
        const float left = sample(0);
        // Mono plays on both sides; channels after the second are not heard.
        const float right = v.channels > 1 ? sample(1) : left;
        AddFrame(out, i, channels_, left, right, v.gain);
        v.position += v.step;
    }
}

void AudioMixerCore::MixVoice(Voice& v, float* out, int frames) {
    const int inChannels = v.channels;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= v.frames) {
            if (!v.loop) {
                v.active = false;
                v.samples = nullptr;
                return;
            }
            // Keeps the overshoot so the loop stays in time: with 100 frames, 100.5 becomes 0.5.
            // It also copes with a step longer than the clip.
            v.position = std::fmod(v.position, static_cast<double>(v.frames));
        }
        const int index = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - index);
        int next = index + 1;
        // Past the last frame a looping voice blends into its start, a one-shot into silence.
        const bool hasNext = next < v.frames || v.loop;
        // Keeps b inside the samples even for a one-shot, whose value from it is ignored.
        if (next >= v.frames) next = 0;
        const float* a = v.samples + static_cast<std::ptrdiff_t>(index) * inChannels;
        const float* b = v.samples + static_cast<std::ptrdiff_t>(next) * inChannels;
        auto sample = [&](int c) {
            const float bv = hasNext ? b[c] : 0.0f;
            // At position 2.25 this gives three quarters of frame 2 and one quarter of frame 3.
            return a[c] + (bv - a[c]) * frac;
        };
        float left = sample(0);
        float right = inChannels > 1 ? sample(1) : left;
        AddFrame(out, i, channels_, left, right, v.gain);
        v.position += v.step;
    }
}

void AudioMixerCore::Mix(float* out, int frames) {
    AudioVoiceCommand command;
    std::uint64_t last = 0;
    while (ring_.TryPop(command)) {
        Apply(command);
        last = command.sequence;
    }
    // Zero means the queue was empty, so the earlier number stands.
    if (last) processed_.store(last, std::memory_order_release);

    const int count = frames * channels_;
    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + count, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        if (v.stream) {
            MixStream(v, out, frames);
        } else {
            MixVoice(v, out, frames);
        }
    }
    // Clipped after summing: voices at 0.8 and 0.7 add up to 1.5 and leave as 1.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
