// The game's authored mixer and generated sounds, rendered through the mixer
// by hand: what the player hears when pitch, group volumes, mutes and
// distance change.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClasses.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // 750 output frames at 48 kHz
// Has to match kFrame: 48000 / 64 = 750. Otherwise the rendered sound and the game's clock would
// drift apart.
constexpr int kOutputPerFrame = 750;

/// A world with the game's mixer, one speaker and a hand-pulled output.
struct Rig {
    // The world stands first because the assets and the audio system are both built on it.
    World world;
    AssetDatabase assets{world, SIDESTUNT_RESOURCE_DIR};
    AudioSystem audio{world, AudioOutput::Manual};
    std::shared_ptr<AudioMixer> mixer;
    AudioSource* speaker = nullptr;

    Rig() {
        // Classes and clip loader are registered ahead of the first Load. A failed load is
        // recorded but does not stop the constructor, and the mixer then stays null.
        AudioClasses::Register();
        AudioClipLoader::Register(assets);
        std::string error;
        mixer = assets.Load<AudioMixer>("settings/audio/Mixer", error);
        if (!mixer) ADD_FAILURE() << error;
        speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        speaker->playOnAwake = false;
    }

    // Returns null after recording the failure; the tests then stop with ASSERT before they use
    // the clip.
    std::shared_ptr<AudioClip> Clip(const std::string& path) {
        std::string error;
        auto clip = assets.Load<AudioClip>(path, error);
        if (!clip) ADD_FAILURE() << error;
        return clip;
    }

    AssetRef<AudioMixerGroup> Group(const char* name) {
        AudioMixerGroup* g = mixer ? mixer->FindGroup(name) : nullptr;
        if (!g) ADD_FAILURE() << "no mixer group " << name;
        // FindGroup returns a bare pointer, but a source takes an AssetRef, so the mixer's own
        // reference to the same group is looked up.
        for (const auto& ref : mixer->groups) {
            if (ref.Get() == g) return ref;
        }
        return {};
    }

    /// Game frames until `seconds` have passed; the whole stereo output.
    std::vector<float> Render(float seconds) {
        std::vector<float> all;
        std::vector<float> out(kOutputPerFrame * 2);
        // The cast rounds down, so one frame is added to cover the whole time: 0.05 s is 3.2
        // frames and renders 4.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            world.Tick(kFrame);
            audio.Mixer()->Mix(out.data(), kOutputPerFrame);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }
};

// Measures up to the last frame with sound, so the silence rendered after a clip does not count.
float RenderedSeconds(const std::vector<float>& stereo) {
    return static_cast<float>(SoundingFrames(stereo)) / AudioSystem::kOutputFrequency;
}

TEST(MixerRenderTest, PitchScalesHowLongAClipSounds) {
    struct Case {
        const char* clip;
        float sourcePitch;
        float enginePitch;  // "EnginePitch", heard only through the engine group
        const char* group;
        float lengthFactor;
    };
    // The factor is 1 divided by the product of the pitches that apply. Through Engine, 1.5 and 2
    // give 1/3; through Sfx an EnginePitch of 2 changes nothing.
    const Case cases[] = {
        {"audio/sfx/Coin.wav", 1, 1, "Sfx", 1.0f},
        {"audio/sfx/Coin.wav", 2, 1, "Sfx", 0.5f},
        {"audio/sfx/Checkpoint.wav", 0.5f, 1, "Sfx", 2.0f},
        {"audio/sfx/Checkpoint.wav", 1, 2, "Engine", 0.5f},
        {"audio/sfx/Checkpoint.wav", 1, 2, "Sfx", 1.0f},
        {"audio/car/ReleaseGas.wav", 1.5f, 2, "Engine", 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        const auto clip = rig.Clip(c.clip);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(rig.mixer->SetFloat("EnginePitch", c.enginePitch));
        rig.speaker->outputAudioMixerGroup = rig.Group(c.group);
        rig.speaker->pitch = c.sourcePitch;
        rig.speaker->PlayOneShot(clip);
        const float expected = clip->length() * c.lengthFactor;
        // Renders 0.2 s more than expected, so a clip that sounds too long is measured as such and
        // not cut off at the right length.
        EXPECT_NEAR(RenderedSeconds(rig.Render(expected + 0.2f)), expected, 0.01f)
            << c.clip << " at pitch " << c.sourcePitch << " through " << c.group;
    }
}

TEST(MixerRenderTest, ExposedVolumesAndMutesReachOnlyTheirGroups) {
    struct Case {
        const char* parameter;
        float decibels;
        const char* group;
        float gain;
    };
    // Gains are 10^(dB/20), so -16 dB is 0.158. The table also shows the reach of each parameter:
    // SoundFxMuteVolume covers Sfx and Engine but not Music, while mainVol lowers both Music and
    // Sfx.
    const Case cases[] = {
        {"SoundFxMuteVolume", -6, "Sfx", 0.501f},
        {"SoundFxMuteVolume", -6, "Engine", 0.501f},
        {"SoundFxMuteVolume", -80, "Sfx", 0.0f},
        {"SoundFxMuteVolume", -80, "Engine", 0.0f},
        {"SoundFxMuteVolume", -80, "Music", 1.0f},
        {"MusicMuteVolume", -80, "Music", 0.0f},
        {"MusicMuteVolume", -80, "Sfx", 1.0f},
        {"musicVol", -16, "Music", 0.158f},
        {"musicVol", -80, "Engine", 1.0f},
        {"mainVol", -6, "Music", 0.501f},
        {"mainVol", -80, "Sfx", 0.0f},
        {"mainVol", -80, "Music", 0.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        const auto clip = rig.Clip("audio/sfx/CountdownBeep.wav");
        ASSERT_TRUE(clip);
        rig.speaker->outputAudioMixerGroup = rig.Group(c.group);
        rig.speaker->PlayOneShot(clip);
        // The same clip is first heard with the mixer as authored. Dividing by this peak removes
        // the clip's own loudness and the group's authored level, and leaves the change alone.
        const float full = Peak(rig.Render(0.05f));
        // Fatal, because a silent first run would make the division below meaningless.
        ASSERT_GT(full, 0.5f);

        rig.speaker->Stop();
        // Two frames pass between Stop and the second shot, so nothing of the first is left in the
        // block that gets measured. Both shots then play the same opening part of the clip.
        rig.Render(0.02f);
        ASSERT_TRUE(rig.mixer->SetFloat(c.parameter, c.decibels));
        rig.speaker->PlayOneShot(clip);
        EXPECT_NEAR(Peak(rig.Render(0.05f)) / full, c.gain, 0.01f)
            << c.parameter << " at " << c.decibels << " dB, heard through " << c.group;
    }
}

TEST(MixerRenderTest, LinearRolloffHalvesAtHalfTheHearingDistance) {
    struct Case {
        float distance;
        float gain;
    };
    // With minDistance 0 and maxDistance 500 the gain is 1 - distance / 500: 125 gives 0.75, and
    // past 500 it stays at 0 and does not go negative.
    const Case cases[] = {{0, 1}, {125, 0.75f}, {250, 0.5f}, {375, 0.25f}, {500, 0}, {800, 0}};
    for (const Case& c : cases) {
        Rig rig;
        const auto clip = rig.Clip("audio/objects/TrainHorn.wav");
        ASSERT_TRUE(clip);
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        rig.speaker->outputAudioMixerGroup = rig.Group("Sfx");
        rig.speaker->PlayOneShot(clip);
        // The reference peak is taken before blend, distances and position are set, so the ratio
        // below shows the rolloff alone.
        const float near = Peak(rig.Render(0.3f));
        ASSERT_GT(near, 0.5f);

        rig.speaker->Stop();
        rig.Render(0.02f);
        rig.speaker->spatialBlend = 1;
        rig.speaker->minDistance = 0;
        rig.speaker->maxDistance = 500;
        // The listener is never moved, so the offset along x is the hearing distance.
        rig.speaker->transform().SetPosition(Vector3(c.distance, 0, 0));
        rig.speaker->PlayOneShot(clip);
        EXPECT_NEAR(Peak(rig.Render(0.3f)) / near, c.gain, 0.01f) << "at " << c.distance << " m";
    }
}

}  // namespace
}  // namespace engine::test
