/*
 * Drives the mixer core directly, without sources or a device. Commands go in through Submit and
 * wait in a ring; the next Mix takes them out, applies them to their voices and writes interleaved
 * stereo. Most tests build a Start command from a clip, mix some frames and compare the samples.
 * The last one mixes on a second thread while commands are still being submitted.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixerCore.h"

namespace engine::test {
namespace {

// The command carries a bare pointer into the clip's samples and owns nothing, so the clip must
// stay alive and undisturbed for as long as the voice may be mixed.
AudioVoiceCommand Start(int voice, const AudioClip& clip, float gain = 1.0f, float pitch = 1.0f, bool loop = false) {
    AudioVoiceCommand c;
    c.kind = AudioVoiceCommand::Kind::Start;
    c.voice = voice;
    c.samples = clip.Data().data();
    c.frames = clip.samples();
    c.channels = clip.channels();
    c.frequency = clip.frequency();
    c.gain = gain;
    c.pitch = pitch;
    c.loop = loop;
    return c;
}

// The last block is cut to what is left: 4000 frames are 15 blocks of 256 and one of 160. The core
// keeps its voices between calls, so a second call goes on where the first one stopped.
std::vector<float> MixFrames(AudioMixerCore& core, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    // Small blocks, as a device would pull them.
    for (int done = 0; done < frames; done += 256) core.Mix(out.data() + done * 2, std::min(256, frames - done));
    return out;
}

TEST(AudioMixerCoreTest, GainScalesAmplitude) {
    const auto sine = SineClip(4800);
    for (float gain : {1.0f, 0.5f, 0.25f, 0.0f}) {
        // A fresh core for each gain, so that no earlier voice adds to the peak.
        AudioMixerCore core;
        core.Submit(Start(0, *sine, gain));
        EXPECT_NEAR(Peak(MixFrames(core, 4800)), gain, 1e-4f) << "gain " << gain;
    }
}

TEST(AudioMixerCoreTest, PitchAndClipRateSetHowLongAVoiceSounds) {
    struct Case {
        float pitch;
        int clipFrequency;
        int expectedFrames;
    };
    // The expected count is 480 * 48000 / (clip rate * pitch): a 24000 Hz clip at pitch 1 lasts
    // 960 frames, and at pitch 2 it is back to 480.
    const Case cases[] = {
        {1.0f, 48000, 480}, {2.0f, 48000, 240}, {0.5f, 48000, 960}, {1.0f, 24000, 960}, {2.0f, 24000, 480},
    };
    for (const Case& c : cases) {
        AudioMixerCore core;
        const auto clip = ConstantClip(480, 0.5f, c.clipFrequency);
        core.Submit(Start(0, *clip, 1.0f, c.pitch));
        // Mixes far more than the longest case, 960 frames, so each voice runs out and must be
        // inactive afterwards.
        const auto out = MixFrames(core, 4000);
        EXPECT_EQ(SoundingFrames(out), c.expectedFrames) << "pitch " << c.pitch << " at " << c.clipFrequency;
        EXPECT_FALSE(core.VoiceActive(0));
    }
}

TEST(AudioMixerCoreTest, LoopWrapsAndRepeats) {
    AudioMixerCore core;
    const auto sine = SineClip(480);  // ten whole periods, so the wrap is seamless
    core.Submit(Start(3, *sine, 1.0f, 1.0f, true));
    // The 7 extra frames end the output in the middle of a pass, on no multiple of the loop or of
    // the block size.
    const auto out = MixFrames(core, 480 * 4 + 7);
    EXPECT_TRUE(core.VoiceActive(3));
    for (int frame = 0; frame < 480 * 3; ++frame) {
        ASSERT_NEAR(out[static_cast<std::size_t>(frame) * 2], out[static_cast<std::size_t>(frame + 480) * 2], 1e-5f)
            << "frame " << frame;
    }
    // Every frame sounds, so the voice leaves no gap where it wraps.
    EXPECT_EQ(SoundingFrames(out), 480 * 4 + 7);
}

TEST(AudioMixerCoreTest, LinearInterpolationAtHalfSpeed) {
    AudioMixerCore core;
    const auto ramp = MakeClip({0.0f, 0.2f, 0.4f, 0.6f});
    // At half speed the read position moves by 0.5 a frame: frame 3 reads at 1.5, between 0.2 and
    // 0.4, and gives 0.3. Frame 7 reads at 3.5, between 0.6 and the silence after the end.
    core.Submit(Start(0, *ramp, 1.0f, 0.5f));
    const auto out = MixFrames(core, 8);
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f};  // the last half-step fades out
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i) * 2], expected[i], 1e-6f) << i;
}

TEST(AudioMixerCoreTest, SumIsClippedToUnitRange) {
    struct Case {
        float a, b, expected;
    };
    // The first two sums, 1.6 and -1.5, go past the range and are cut to its ends; the other two
    // stay inside and must come through unchanged.
    const Case cases[] = {{0.8f, 0.8f, 1.0f}, {-0.8f, -0.7f, -1.0f}, {0.3f, 0.4f, 0.7f}, {0.9f, -0.5f, 0.4f}};
    for (const Case& c : cases) {
        AudioMixerCore core;
        const auto a = ConstantClip(100, c.a);
        const auto b = ConstantClip(100, c.b);
        core.Submit(Start(0, *a));
        core.Submit(Start(1, *b));
        const auto out = MixFrames(core, 50);
        // Samples 10 and 11 are the left and right side of frame 5.
        EXPECT_NEAR(out[10], c.expected, 1e-6f) << c.a << " + " << c.b;
        EXPECT_NEAR(out[11], c.expected, 1e-6f);
    }
}

TEST(AudioMixerCoreTest, StereoKeepsSidesAndMonoFillsBoth) {
    AudioMixerCore core;
    const auto stereo = MakeClip({0.25f, -0.5f, 0.25f, -0.5f}, 2);
    core.Submit(Start(0, *stereo));
    auto out = MixFrames(core, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);

    AudioMixerCore core2;
    // A mono sample goes to both sides at full value and is not halved between them.
    const auto mono = ConstantClip(4, 0.3f);
    core2.Submit(Start(0, *mono));
    out = MixFrames(core2, 1);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST(AudioMixerCoreTest, StopUpdateAndPauseTakeEffectOnTheNextMix) {
    AudioMixerCore core;
    // Much longer than all the frames mixed here, so the voice can only become inactive through
    // the Stop command.
    const auto clip = ConstantClip(48000, 0.5f);
    const std::uint64_t seq = core.Submit(Start(0, *clip));
    // Submit only queues. The processed number catches up with the returned one when Mix has run.
    EXPECT_EQ(core.Processed(), 0u);
    MixFrames(core, 10);
    EXPECT_EQ(core.Processed(), seq);

    AudioVoiceCommand update;
    update.kind = AudioVoiceCommand::Kind::Update;
    update.voice = 0;
    update.gain = 0.5f;
    core.Submit(update);
    // The update replaces the gain of 1, so the clip's 0.5 comes out as 0.25.
    EXPECT_NEAR(Peak(MixFrames(core, 10)), 0.25f, 1e-6f);

    update.paused = true;
    core.Submit(update);
    EXPECT_EQ(Peak(MixFrames(core, 10)), 0.0f);
    // A paused voice is silent but keeps its place; only the stop below gives it up.
    EXPECT_TRUE(core.VoiceActive(0));

    AudioVoiceCommand stop;
    stop.kind = AudioVoiceCommand::Kind::Stop;
    stop.voice = 0;
    core.Submit(stop);
    MixFrames(core, 10);
    EXPECT_FALSE(core.VoiceActive(0));
}

TEST(AudioMixerCoreTest, AFullRingRefusesInsteadOfBlocking) {
    AudioMixerCore core(48000, 2, 4);
    const auto clip = ConstantClip(10, 0.1f);
    int accepted = 0;
    // Submit returns 0 for a refused command. With room for 4 and no Mix in between, the other 6
    // are turned away.
    for (int i = 0; i < 10; ++i) accepted += core.Submit(Start(i, *clip)) != 0;
    EXPECT_EQ(accepted, 4);
    MixFrames(core, 1);
    // One Mix has emptied the ring, so there is room again.
    EXPECT_NE(core.Submit(Start(5, *clip)), 0u);
}

// The device pulls Mix on its own thread while the game thread submits: the
// ring is the only thing they share (the thread-sanitizer run checks this).
TEST(AudioMixerCoreTest, MixOnAnotherThreadWhileTheGameSubmits) {
    // Declared before the core and the thread, because the submitted commands point into its
    // samples until the thread is joined.
    const auto sine = SineClip(480);
    AudioMixerCore core(48000, 2, 64);
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> block(512);
        while (!done.load(std::memory_order_acquire)) core.Mix(block.data(), 256);
        core.Mix(block.data(), 256);
    });
    std::uint64_t last = 0;
    for (int i = 0; i < 2000; ++i) {
        // Cycles through all voices with slightly different pitches and a loop on every third
        // command, so running voices keep being replaced; every fifth command becomes a stop.
        AudioVoiceCommand c = Start(i % AudioMixerCore::kMaxVoices, *sine, 0.1f, 1.0f + 0.001f * (i % 7), i % 3 == 0);
        if (i % 5 == 4) c.kind = AudioVoiceCommand::Kind::Stop;
        // Keeps the number of the last accepted command. A refused one returns 0, and storing that
        // would end the wait below too early.
        if (const std::uint64_t seq = core.Submit(c)) last = seq;
        if (i % 64 == 0) std::this_thread::yield();
    }
    while (core.Processed() < last) std::this_thread::yield();
    // Set only once everything accepted has been processed. The release pairs with the acquire in
    // the thread's loop, and the join comes before the last check, so nothing is mixing any more.
    done.store(true, std::memory_order_release);
    device.join();
    EXPECT_EQ(core.Processed(), last);
}

}  // namespace
}  // namespace engine::test
