// Once sounds are playing, frames and mixing allocate nothing.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

TEST(AudioFrameAllocationTest, PlayingAndRetriggeringAllocatesNothing) {
    World world;
    AudioSystem audio(world, AudioOutput::Manual);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto group = std::make_shared<AudioMixerGroup>();
    group->volume = -6.0f;
    const auto loop = ConstantClip(4800, 0.01f);
    const auto blip = ConstantClip(600, 0.01f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 24; ++i) {
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->clip = AssetRef<AudioClip>(loop);
        // Half the sources loop and the others run out, so both the steady and the ending voices
        // are covered.
        s->loop = i % 2 == 0;
        s->spatialBlend = 1.0f;
        s->outputAudioMixerGroup = AssetRef<AudioMixerGroup>(group);
        s->transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
        s->Play();
        sources.push_back(s);
    }
    std::vector<float> out(750 * 2);
    // One game frame: a tick, eight one-shots on every third source, then a block of 1/64 second
    // at 48000 Hz. Adding n shifts the choice, so three frames in a row reach all 24 sources.
    // Every fiftieth frame also restarts one source.
    auto frame = [&](int n) {
        world.Tick(1.0f / 64.0f);
        for (std::size_t i = 0; i < sources.size(); i += 3)
            sources[(i + static_cast<std::size_t>(n)) % sources.size()]->PlayOneShot(blip, 0.5f);
        if (n % 50 == 0) sources[static_cast<std::size_t>(n / 50) % sources.size()]->Play();
        audio.Mixer()->Mix(out.data(), 750);
    };
    // Warm-up, in which buffers may still grow. It includes the restarts at frames 0 and 50, so
    // each kind of call has run before counting starts.
    for (int n = 0; n < 60; ++n) frame(n);
    const long long before = test_support::AllocationCount();
    for (int n = 60; n < 400; ++n) frame(n);
    // Covers 340 frames with six restarts. The peak check below makes sure that the silence of the
    // allocator is not due to nothing being played.
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_GT(Peak(out), 0.0f);
}

}  // namespace
}  // namespace engine::test
