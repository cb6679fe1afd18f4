// Sources, groups, listener and mixer together, pulled by hand instead of a device.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// One tick matches 750 output frames at 48 kHz, so game time and mixed sound advance together.
constexpr float kFrame = 1.0f / 64.0f;

// With manual output there is a mixer but no device, and the test itself pulls the sound on its
// own thread. Members are built in this order because the audio system needs the world and the
// speaker goes into the current one.
struct Mixed {
    World world;
    AudioSystem audio{world, AudioOutput::Manual};
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();

    /// One game frame, then the 750 output frames it lasts.
    std::vector<float> Frame() {
        // The tick comes first so that what a test has just set on the source is already heard in
        // the block mixed after it.
        world.Tick(kFrame);
        std::vector<float> out(750 * 2);
        audio.Mixer()->Mix(out.data(), 750);
        return out;
    }
};

TEST(AudioSystemMixTest, VolumeTimesOneShotScaleGivesTheAmplitude) {
    struct Case {
        float volume;
        float scale;
        bool mute;
        float expected;
    };
    // Expected is volume times scale, or 0 when muted: 0.5 x 0.5 gives 0.25. The sine reaches
    // amplitude 1, so the peak is the gain itself.
    const Case cases[] = {{1, 1, false, 1}, {0.5f, 1, false, 0.5f}, {0.5f, 0.5f, false, 0.25f}, {1, 1, true, 0}};
    for (const Case& c : cases) {
        Mixed m;
        m.source->volume = c.volume;
        m.source->mute = c.mute;
        m.source->PlayOneShot(SineClip(48000), c.scale);
        EXPECT_NEAR(Peak(m.Frame()), c.expected, 1e-4f) << c.volume << " x " << c.scale;
    }
}

TEST(AudioSystemMixTest, GroupDecibelsAndExposedParameters) {
    struct Case {
        float groupDb;
        float parentDb;
        float expected;
    };
    // Gain is 10^(dB/20), and decibels add up along the parents: -6 under -6 is -12 dB, or 0.251.
    // At -80 dB the gain is 0.0001, which the tolerance of 0.001 takes as silence.
    const Case cases[] = {{0, 0, 1.0f}, {-6, 0, 0.501f}, {-6, -6, 0.251f}, {-20, 0, 0.1f}, {-80, 0, 0.0f}};
    for (const Case& c : cases) {
        Mixed m;
        auto master = std::make_shared<AudioMixerGroup>();
        auto sfx = std::make_shared<AudioMixerGroup>();
        sfx->parent = AssetRef<AudioMixerGroup>(master);
        AudioMixer mixer;
        mixer.AddGroup(master);
        mixer.AddGroup(sfx);
        mixer.Expose("mainVol", master, AudioMixerParameterTarget::Volume);
        mixer.Expose("SoundFxMuteVolume", sfx, AudioMixerParameterTarget::Volume);
        EXPECT_TRUE(mixer.SetFloat("SoundFxMuteVolume", c.groupDb));
        EXPECT_TRUE(mixer.SetFloat("mainVol", c.parentDb));
        EXPECT_FALSE(mixer.SetFloat("noSuchParameter", 0));
        // Starts at 1, a value no case uses, so a GetFloat that returns true without writing would
        // be noticed.
        float read = 1;
        EXPECT_TRUE(mixer.GetFloat("SoundFxMuteVolume", read));
        EXPECT_FLOAT_EQ(read, c.groupDb);
        EXPECT_EQ(sfx->audioMixer(), &mixer);

        m.source->outputAudioMixerGroup = AssetRef<AudioMixerGroup>(sfx);
        m.source->PlayOneShot(SineClip(48000));
        EXPECT_NEAR(Peak(m.Frame()), c.expected, 1e-3f) << c.groupDb << " dB under " << c.parentDb << " dB";
    }
}

TEST(AudioSystemMixTest, ExposedPitchRetunesTheGroup) {
    Mixed m;
    auto engineGroup = std::make_shared<AudioMixerGroup>();
    AudioMixer mixer;
    mixer.AddGroup(engineGroup);
    mixer.Expose("EnginePitch", engineGroup, AudioMixerParameterTarget::Pitch);
    m.source->outputAudioMixerGroup = AssetRef<AudioMixerGroup>(engineGroup);
    m.source->PlayOneShot(ConstantClip(1000, 0.5f));
    // The parameter changes after the shot was started and still applies: 1000 clip frames at
    // double pitch last 500 output frames, which fits into one block of 750.
    mixer.SetFloat("EnginePitch", 2.0f);
    EXPECT_EQ(SoundingFrames(m.Frame()), 500);
    // Clearing an exposed value gives the group its own pitch of 1 back.
    EXPECT_TRUE(mixer.ClearFloat("EnginePitch"));
    EXPECT_FLOAT_EQ(engineGroup->pitch, 1.0f);
}

TEST(AudioSystemMixTest, LinearRolloffWithDistanceToTheListener) {
    struct Case {
        float distance;
        float blend;
        float expected;
    };
    // minDistance 2, maxDistance 12.
    const Case cases[] = {
        {0.0f, 1, 1.0f},  {1.5f, 1, 1.0f},  {2.0f, 1, 1.0f},  {7.0f, 1, 0.5f},     {9.5f, 1, 0.25f},
        {12.0f, 1, 0.0f}, {50.0f, 1, 0.0f}, {50.0f, 0, 1.0f}, {50.0f, 0.5f, 0.5f}, {7.0f, 0.5f, 0.75f},
    };
    // Full gain up to minDistance, then a straight line down to 0 at maxDistance: at 7 it is (12 -
    // 7) / 10 = 0.5. The blend mixes this with the undamped sound, so 7 at blend 0.5 gives 0.75,
    // and blend 0 ignores distance.
    for (const Case& c : cases) {
        Mixed m;
        GameObject* ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
        // The listener stands away from the origin, so a gain worked out from the origin would
        // fail.
        ears->transform().SetPosition(Vector3(1, 2, 3));
        m.source->transform().SetPosition(Vector3(1, 2, 3 + c.distance));
        m.source->spatialBlend = c.blend;
        m.source->minDistance = 2.0f;
        m.source->maxDistance = 12.0f;
        m.source->PlayOneShot(SineClip(48000));
        EXPECT_NEAR(Peak(m.Frame()), c.expected, 1e-4f) << "distance " << c.distance << " blend " << c.blend;
    }
}

TEST(AudioSystemMixTest, VoicesFollowStopPauseAndDestruction) {
    Mixed m;
    m.source->clip = AssetRef<AudioClip>(ConstantClip(48000, 0.5f));
    m.source->loop = true;
    m.source->Play();
    EXPECT_NEAR(Peak(m.Frame()), 0.5f, 1e-6f);
    m.source->Pause();
    // The peak covers the whole block and must be exactly 0, so a paused voice is silent from the
    // block's first frame.
    EXPECT_EQ(Peak(m.Frame()), 0.0f);
    m.source->UnPause();
    EXPECT_NEAR(Peak(m.Frame()), 0.5f, 1e-6f);
    m.source->Stop();
    EXPECT_EQ(Peak(m.Frame()), 0.0f);
    m.source->Play();
    EXPECT_NEAR(Peak(m.Frame()), 0.5f, 1e-6f);
    m.world.Destroy(&m.source->gameObject());
    // This frame lets the destruction reach the mixer and its sound is not checked; the one after
    // must be silent. The source is not touched again.
    m.Frame();
    EXPECT_EQ(Peak(m.Frame()), 0.0f);
}

TEST(AudioSystemMixTest, MoreOneShotsThanVoicesStayQuietButKeepState) {
    Mixed m;
    std::vector<AudioSource*> sources;
    // The quiet value keeps the sum of all voices small. The check allows 0.0001, a tenth of one
    // voice, so a single voice too many or too few fails it.
    const auto clip = ConstantClip(48000, 0.001f);
    for (int i = 0; i < AudioMixerCore::kMaxVoices + 6; ++i) {
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->PlayOneShot(clip);
        sources.push_back(s);
    }
    const auto out = m.Frame();
    EXPECT_NEAR(Peak(out), AudioMixerCore::kMaxVoices * 0.001f, 1e-4f);
    // The six sources left without a voice still count as playing, because their state comes from
    // the clock and not from the mixer.
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace engine::test
