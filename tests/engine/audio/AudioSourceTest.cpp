// Source state without any device: time, is-playing and one-shots follow the frames.
#include <gtest/gtest.h>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// 1/64 has an exact binary form, so 64 ticks add up to exactly one second with no rounding drift.
// The tests rely on this when they name the very frame on which a sound ends.
constexpr float kFrame = 1.0f / 64.0f;

// Members are built in this order: the world first, then the audio system that takes it, then the
// source. GameObject::Create is given no world, so the speaker lands in the current one, which is
// why the world must exist before it.
struct Headless {
    World world;
    AudioSystem audio{world, AudioOutput::None};
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
};

TEST(AudioSourceTest, OneShotEndsAfterItsLengthWhateverTheTimeScale) {
    const auto second = ConstantClip(48000, 0.1f);  // exactly one second
    // Sound runs on unscaled time: even at scale 0 the one-second shot must end on its 64th frame.
    // After 63 frames 0.984 s have passed and it still plays; one more tick makes it 1.0 s.
    for (float scale : {1.0f, 0.0f, 0.25f, 2.0f}) {
        Headless h;
        Time::SetTimeScale(scale);
        EXPECT_FALSE(h.source->isPlaying());
        h.source->PlayOneShot(second);
        EXPECT_TRUE(h.source->isPlaying());
        h.Frames(63);
        EXPECT_TRUE(h.source->isPlaying()) << "time scale " << scale;
        h.Frames(1);
        EXPECT_FALSE(h.source->isPlaying()) << "time scale " << scale;
    }
}

TEST(AudioSourceTest, PitchSetsTheRateAndRetunesAPlayingOneShot) {
    struct Case {
        float pitchBefore;
        float pitchAfter;
        float groupPitch;
        // The count is 16 plus the clip time left divided by the second rate, where a rate is
        // source pitch times group pitch. For {0.25, 1, group 2} the first 16 frames run at 0.5
        // and use up 8 frames of the 64; the other 56 run at rate 2 and take 28.
        int framesToEnd;  // 16 frames at the first pitch, the rest at the second
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 64},      {1.0f, 2.0f, 1.0f, 16 + 24}, {2.0f, 2.0f, 1.0f, 32},
        {1.0f, 0.5f, 1.0f, 16 + 96}, {1.0f, 1.0f, 2.0f, 32},      {0.25f, 1.0f, 2.0f, 16 + 28},
    };
    const auto second = ConstantClip(48000, 0.1f);
    for (const Case& c : cases) {
        Headless h;
        auto group = std::make_shared<AudioMixerGroup>();
        group->pitch = c.groupPitch;
        h.source->outputAudioMixerGroup = AssetRef<AudioMixerGroup>(group);
        h.source->pitch = c.pitchBefore;
        h.source->PlayOneShot(second);
        h.Frames(16);
        // The shot is already under way here, so the new pitch has to apply to what is left of it
        // and not just to later shots.
        h.source->pitch = c.pitchAfter;
        // Stops one frame short of the end, so the two checks below pin the end to a single frame.
        // A case of 32 runs 15 frames here, then the last one.
        h.Frames(c.framesToEnd - 16 - 1);
        EXPECT_TRUE(h.source->isPlaying()) << c.pitchBefore << " -> " << c.pitchAfter << " group " << c.groupPitch;
        h.Frames(1);
        EXPECT_FALSE(h.source->isPlaying()) << c.pitchBefore << " -> " << c.pitchAfter << " group " << c.groupPitch;
    }
}

TEST(AudioSourceTest, PlayRestartsTheClipAndLoopWraps) {
    Headless h;
    h.source->clip = AssetRef<AudioClip>(ConstantClip(24000, 0.1f));  // half a second
    h.source->loop = true;
    h.source->Play();
    h.Frames(40);
    EXPECT_TRUE(h.source->isPlaying());
    // 40 frames are 0.625 s; the half-second clip has wrapped once, which leaves 0.125 s.
    EXPECT_NEAR(h.source->time(), 40 * kFrame - 0.5f, 1e-4f);
    // Play on a source that is already playing goes back to the start at once, without waiting for
    // a tick.
    h.source->Play();
    EXPECT_FLOAT_EQ(h.source->time(), 0.0f);

    // Loop is cleared in mid-play and must still count: 32 frames are the clip's full 0.5 s, so it
    // now ends where it would have wrapped.
    h.source->loop = false;
    h.Frames(32);
    EXPECT_FALSE(h.source->isPlaying());
}

TEST(AudioSourceTest, StopPauseAndListenerPause) {
    Headless h;
    h.source->clip = AssetRef<AudioClip>(ConstantClip(48000, 0.1f));
    h.source->Play();
    h.source->PlayOneShot(ConstantClip(48000, 0.1f));
    h.Frames(16);

    // One Pause holds both the clip and the one-shot, as isPlaying would stay true if either went
    // on.
    h.source->Pause();
    EXPECT_FALSE(h.source->isPlaying());
    // 100 frames are longer than the whole clip, so a clock that kept running could not still read
    // 0.25 afterwards.
    h.Frames(100);
    EXPECT_NEAR(h.source->time(), 0.25f, 1e-5f);
    h.source->UnPause();
    EXPECT_TRUE(h.source->isPlaying());
    h.Frames(16);
    EXPECT_NEAR(h.source->time(), 0.5f, 1e-5f);

    // The listener's pause freezes the source with no call on the source itself: 16 frames pass
    // and its time stays at 0.5. It is lifted again before the check, so a failure there cannot
    // leave it set.
    AudioListener::SetPause(true);
    h.Frames(16);
    AudioListener::SetPause(false);
    EXPECT_NEAR(h.source->time(), 0.5f, 1e-5f);

    h.source->Stop();
    EXPECT_FALSE(h.source->isPlaying());
    EXPECT_FLOAT_EQ(h.source->time(), 0.0f);
    // Only 32 of the one-shot's 64 frames have been played, so it would still be sounding if Stop
    // had ended just the clip. The tick shows that nothing comes back with the next frame.
    h.Frames(1);
    EXPECT_FALSE(h.source->isPlaying());  // the one-shot went too
}

// One-shots of different lengths overlap, end one by one, are cut by Stop and
// start again: the source plays exactly while one of them has time left.
TEST(AudioSourceTest, OverlappingOneShotsPlayUntilTheLastEnds) {
    Headless h;
    // At 64 frames a second a quarter lasts 16 frames and a half lasts 32; the frame counts in the
    // table build on these two lengths.
    const auto quarter = ConstantClip(12000, 0.1f);
    const auto half = ConstantClip(24000, 0.1f);
    struct Step {
        int shotsOfAQuarter, shotsOfAHalf;
        bool stop;
        int frames;
        bool playing;
    };
    // Rows carry on from one another. The first quarters end on frame 16 while the half goes on; a
    // new quarter started there ends on frame 32 together with the half. Later, nine shots with 0
    // frames show that the source counts as playing before any tick.
    const Step steps[] = {
        {2, 1, false, 15, true}, {0, 0, false, 1, true},   // the quarters end, the half goes on
        {1, 0, false, 15, true}, {0, 0, false, 1, false},  // the half and the late quarter end in one frame
        {3, 2, true, 1, false},  {1, 0, false, 15, true},  {0, 0, false, 1, false},
        {9, 0, false, 0, true},  {0, 0, false, 16, false},
    };
    int row = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.shotsOfAQuarter; ++i) h.source->PlayOneShot(quarter);
        for (int i = 0; i < s.shotsOfAHalf; ++i) h.source->PlayOneShot(half);
        // Stop comes after the shots of its row have started, so the row with 3 and 2 shots must
        // cut all five before they play a frame.
        if (s.stop) h.source->Stop();
        h.Frames(s.frames);
        EXPECT_EQ(h.source->isPlaying(), s.playing) << "row " << row;
        ++row;
    }
}

TEST(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    World world;
    AudioSystem audio(world, AudioOutput::None);
    GameObject* go = GameObject::Create("Speaker");
    // The object is switched off before the component is added, so that the clip can be set before
    // the first activation. The test never sets playOnAwake to true and so depends on that being
    // its default.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AssetRef<AudioClip>(ConstantClip(48000, 0.1f));
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    // The clip stays assigned, so the flag alone decides that this second activation is silent.
    source->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSourceTest, NoClipOrTooManyOneShotsNeverFail) {
    Headless h;
    h.source->Play();
    EXPECT_FALSE(h.source->isPlaying());
    // A null clip is accepted and leaves the source as it was, just as Play without a clip does
    // above.
    h.source->PlayOneShot(std::shared_ptr<AudioClip>());
    EXPECT_FALSE(h.source->isPlaying());
    const auto clip = ConstantClip(4800, 0.1f);
    // Asks for five shots more than the limit; the extra calls must neither fail nor lengthen the
    // sound. Each clip lasts 0.1 s, which is 6.4 frames, so everything is over on the seventh.
    for (int i = 0; i < AudioSource::kMaxOneShots + 5; ++i) h.source->PlayOneShot(clip);
    EXPECT_TRUE(h.source->isPlaying());
    h.Frames(7);
    EXPECT_FALSE(h.source->isPlaying());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(AudioSourceTest, HeadlessDeviceOutputKeepsStateWithoutAMixer) {
    // The headless flag is static and would carry over into later tests, so its old value is put
    // back at the end. The checks in between are EXPECT and not ASSERT, which would return before
    // the restore.
    const bool wasHeadless = Application::IsHeadless();
    Application::SetHeadless(true);
    World world;
    AudioSystem audio(world, AudioOutput::Device);
    EXPECT_EQ(audio.Mixer(), nullptr);
    EXPECT_FALSE(audio.DeviceOpen());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(ConstantClip(4800, 0.1f));
    // 0.05 s is half of the 0.1 s clip; the next tick brings the total to 0.11 s, past its end.
    // The clock runs although there is no mixer to play anything.
    world.Tick(0.05f);
    EXPECT_TRUE(source->isPlaying());
    world.Tick(0.06f);
    EXPECT_FALSE(source->isPlaying());
    Application::SetHeadless(wasHeadless);
}

TEST(AudioSourceTest, AWorldsAudioPlaysOnlyItsOwnSources) {
    const auto second = ConstantClip(48000, 0.1f);
    Headless a;
    a.source->PlayOneShot(second);
    // The order matters: the source in a is created and started while a's world is the current
    // one, and the ears below then go to b's world.
    Headless b;  // current from here on, with a listener of its own
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioSource::Active(a.world), (std::vector<AudioSource*>{a.source}));
    // The source in b has never played, so Active lists the sources a world has and not just those
    // that sound.
    EXPECT_EQ(AudioSource::Active(b.world), (std::vector<AudioSource*>{b.source}));
    EXPECT_EQ(AudioListener::Main(a.world), nullptr);
    EXPECT_NE(AudioListener::Main(b.world), nullptr);
    // A full second of b's frames would end the shot in a if the two worlds shared their sources.
    b.Frames(64);
    EXPECT_TRUE(a.source->isPlaying()) << "b's frames advanced a's source";
    a.Frames(64);
    EXPECT_FALSE(a.source->isPlaying());
}

}  // namespace
}  // namespace engine::test
