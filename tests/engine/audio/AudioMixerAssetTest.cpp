/*
 * Writes a small mixer as JSON files and loads it through the asset database. Loading the mixer
 * brings in its two groups, of which Engine has Master as its parent. The exposed parameters are
 * then read, overridden and cleared by name, and the effect is watched on the gain of Engine,
 * which takes in its parent's volume.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioClasses.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

TEST(AudioMixerAssetTest, AuthoredMixerLoadsWithGroupsAndParameters) {
    // The type names in the JSON files are looked up among the registered classes, so this comes
    // before any load.
    AudioClasses::Register();
    const auto root = std::filesystem::temp_directory_path() / ("sidestunt_mixer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "audio");
    auto write = [&](const char* path, const char* text) { std::ofstream(root / path) << text; };
    write("audio/Master.json", R"({"type": "AudioMixerGroup", "fields": {"name": "Master", "volume": -3}})");
    write("audio/Engine.json",
          R"({"type": "AudioMixerGroup", "fields": {"name": "Engine", "parent": "audio/Master", "pitch": 1.5}})");
    // References leave out the .json ending. Target 0 reads the group's volume and target 1 its
    // pitch, as the values -3 and 1.5 below show.
    write("audio/Main.json", R"({"type": "AudioMixer", "fields": {
        "groups": ["audio/Master", "audio/Engine"],
        "exposedParameters": [{"name": "mainVol", "group": "audio/Master", "target": 0},
                              {"name": "EnginePitch", "group": "audio/Engine", "target": 1}]}})");

    World world;
    AssetDatabase db(world, root);
    std::string error;
    auto mixer = db.Load<AudioMixer>("audio/Main", error);
    ASSERT_TRUE(mixer) << error;
    AudioMixerGroup* engine = mixer->FindGroup("Engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->audioMixer(), mixer.get());
    // Engine sets no volume of its own, so the gain is Master's: -3 dB is 10^(-3/20), about 0.708.
    EXPECT_NEAR(engine->EffectiveGain(), 0.708f, 1e-3f);

    float value = 0;
    ASSERT_TRUE(mixer->GetFloat("mainVol", value));
    EXPECT_FLOAT_EQ(value, -3.0f);
    ASSERT_TRUE(mixer->GetFloat("EnginePitch", value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    mixer->SetFloat("mainVol", -80.0f);
    // The gain must be exactly 0 here. By the decibel formula -80 would still give 0.0001, so this
    // level counts as silence.
    EXPECT_EQ(engine->EffectiveGain(), 0.0f);
    // Clearing drops the override and brings back the authored -3 dB.
    mixer->ClearFloat("mainVol");
    EXPECT_NEAR(engine->EffectiveGain(), 0.708f, 1e-3f);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::test
