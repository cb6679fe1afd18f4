/*
 * Checks how audio clips come out of WAV and Ogg Vorbis bytes, whole or damaged. Samples are
 * generated, encoded by the support helpers and given to AudioClip::Decode, which yields a clip or
 * an error text. Loading an Ogg file with LoadFile is lazy: format and length are known at once,
 * but the samples stay empty until EnsureDecoded runs, by a direct call or because a voice starts.
 * Files made for a test go to the temporary directory under names holding the process id, so that
 * test processes running side by side do not share them.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "OggTestFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// Interleaves the channels frame by frame. The second channel is shifted in phase and negated, so
// swapped or merged channels cannot pass for the right ones. The peak stays at or below 0.9, short
// of full scale.
std::vector<float> TestSignal(int frames, int channels) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) s.push_back(0.9f * std::sin(0.05f * i + c) * (c ? -1.0f : 1.0f));
    }
    return s;
}

TEST(AudioClipTest, WavRoundTrip) {
    // Format 1 is integer PCM and 3 is floating point. The tolerance follows the step size: 8 bits
    // step by 1/128, so two steps are allowed, while 32-bit floats must come back exactly.
    struct Case {
        int format;
        int bits;
        int channels;
        int frequency;
        float tolerance;
    };
    const Case cases[] = {
        {1, 8, 1, 22050, 1.0f / 64}, {1, 8, 2, 44100, 1.0f / 64}, {1, 16, 1, 48000, 1e-4f},
        {1, 16, 2, 44100, 1e-4f},    {1, 24, 2, 96000, 1e-6f},    {3, 32, 1, 48000, 0.0f},
    };
    for (const Case& c : cases) {
        // A tenth of a second at each rate, such as 2205 frames at 22050 Hz, so one expected
        // length serves all the cases.
        const int frames = c.frequency / 10;
        const auto signal = TestSignal(frames, c.channels);
        const auto bytes = WavBytes(c.format, c.bits, c.channels, c.frequency, EncodePcm(signal, c.bits));
        std::string error;
        auto clip = AudioClip::Decode(bytes, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
        // Has to stop the test on a mismatch, since the loop below indexes both arrays by the
        // signal's size.
        ASSERT_EQ(clip->Data().size(), signal.size());
        float worst = 0;
        for (std::size_t i = 0; i < signal.size(); ++i) worst = std::max(worst, std::fabs(clip->Data()[i] - signal[i]));
        EXPECT_LE(worst, c.tolerance) << c.bits << "-bit, " << c.channels << " channels";
    }
}

// Overwrites four bytes at an offset, lowest byte first as RIFF stores its numbers. The buffer is
// taken by value, so the caller's bytes stay intact and calls can be nested to patch two fields.
// The offset plus 3 must lie inside the buffer.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
}

TEST(AudioClipTest, DamagedWavIsRefusedWithAMessage) {
    // 100 stereo frames of 16 bits give 400 data bytes after a 44-byte header, 444 in all.
    const auto good = WavBytes(1, 16, 2, 44100, EncodePcm(TestSignal(100, 2), 16));
    // Offsets in the canonical layout: 4 RIFF size, 16 fmt size, 22 channels, 34 bits, 40 data size.
    auto header = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n));
    };
    // The channel, bit depth and format fields are two bytes wide; Patched would overwrite the
    // neighbouring field as well.
    auto withU16 = [&](std::size_t at, std::uint16_t v) {
        auto b = good;
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each entry spoils one thing. In the odd-frames case 399 bytes are no multiple of the 4-byte
    // frame, and the RIFF size is set to 436, the file length less 8, so that it cannot be the
    // cause. The last entry is the tag WAVE read as a little-endian number; adding 1 turns its
    // first letter into X.
    const Case cases[] = {
        {"empty", {}},
        {"short header", header(10)},
        {"header only", header(12)},
        {"cut inside fmt", header(30)},
        {"truncated data", header(good.size() - 3)},
        {"riff size too big", Patched(good, 4, 0xFFFFFFF0u)},
        {"fmt size too big", Patched(good, 16, 1000)},
        {"fmt size too small", Patched(good, 16, 8)},
        {"data size huge", Patched(good, 40, 0x7FFFFFFFu)},
        {"data size odd frames", Patched(Patched(good, 40, 399), 4, static_cast<std::uint32_t>(good.size() - 8))},
        {"zero channels", withU16(22, 0)},
        {"12-bit", withU16(34, 12)},
        {"compressed format", withU16(20, 2)},
        {"not wave", Patched(good, 8, 0x45564157u + 1)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(c.bytes, error)) << c.name;
        // A refusal without a message would leave the user of the clip with nothing to report, so
        // both are required.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(AudioClipTest, RandomlyCorruptedWavNeverCrashes) {
    const auto good = WavBytes(1, 24, 2, 44100, EncodePcm(TestSignal(64, 2), 24));
    // A fixed seed makes the sequence repeatable, so a failing round can be run again.
    std::srand(7);
    for (int round = 0; round < 2000; ++round) {
        auto bytes = good;
        // Hits land in the first 48 bytes, the 44 of the header and the first 4 of the data,
        // because the sizes and formats there steer the decoder.
        for (int k = 0; k < 3; ++k)
            bytes[static_cast<std::size_t>(std::rand()) % 48] = static_cast<std::uint8_t>(std::rand());
        // Cuts to any length from 0 up to the full size; the added 1 keeps the uncut file
        // possible.
        bytes.resize(static_cast<std::size_t>(std::rand()) % (bytes.size() + 1));
        std::string error;
        auto clip = AudioClip::Decode(bytes, error);
        // Either outcome is fine for damaged input. If a clip does come out, its samples must fit
        // the bytes given: a 24-bit sample takes three of them.
        if (clip) {
            EXPECT_LE(clip->Data().size() * 3, bytes.size());
        }
    }
}

TEST(AudioClipTest, OggVorbisDecodesToItsLength) {
    struct Case {
        int frames;
        int channels;
        int frequency;
    };
    // The lengths are 1, 0.25 and 1.5 seconds, the last from 33075 frames at 22050 Hz.
    const Case cases[] = {{44100, 1, 44100}, {12000, 2, 48000}, {22050 * 3 / 2, 2, 22050}};
    for (const Case& c : cases) {
        const auto bytes = EncodeOgg(c.frames, c.channels, c.frequency);
        std::string error;
        auto clip = AudioClip::Decode(bytes, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // The frame count must match exactly, although Vorbis codes in blocks. The peak below gets
        // a margin because the codec is lossy.
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / c.frequency, 1e-5f);
        EXPECT_NEAR(Peak(clip->Data()), 0.5f, 0.05f);
    }
}

TEST(AudioClipTest, DamagedOggIsRefused) {
    const auto good = EncodeOgg(8000, 1, 16000);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto flipped = good;
    // Starts at byte 30 so that the file still opens with the OggS tag and is recognised as Ogg.
    // XOR with a non-zero value changes every byte it touches.
    for (std::size_t i = 30; i < 120 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;
    const Case cases[] = {
        {"magic only", {'O', 'g', 'g', 'S'}},
        {"headers cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)},
        {"identification header damaged", flipped},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is returned and the file read. Removing the file is left to the caller.
std::filesystem::path WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(AudioClipTest, AnOggFileIsDecodedOnlyWhenFirstPlayed) {
    const auto bytes = EncodeOgg(12000, 2, 48000);
    std::string error;
    // Decoding the same bytes in one go gives the reference that the lazy route must match sample
    // for sample.
    const auto whole = AudioClip::Decode(bytes, error);
    ASSERT_TRUE(whole) << error;
    const auto path = WriteTemp("lazy.ogg", bytes);
    const auto clip = AudioClip::LoadFile(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->IsDecoded());
    EXPECT_TRUE(clip->Data().empty());
    // The headers already tell what the player and the music need.
    EXPECT_EQ(clip->samples(), whole->samples());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_FLOAT_EQ(clip->length(), whole->length());
    ASSERT_TRUE(clip->EnsureDecoded(error)) << error;
    EXPECT_TRUE(clip->IsDecoded());
    EXPECT_EQ(clip->Data(), whole->Data());

    // A body damaged between its headers and its last page loads, and falls silent at its first play.
    auto damaged = EncodeOgg(240000, 2, 48000);
    // Five seconds of sound put the middle of the file well past the headers and before the last
    // page, so what LoadFile reads stays intact.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5A;
    const auto bad = AudioClip::LoadFile(WriteTemp("damaged.ogg", damaged), error);
    ASSERT_TRUE(bad) << error;
    // Cleared so that the text searched below can only come from EnsureDecoded.
    error.clear();
    EXPECT_FALSE(bad->EnsureDecoded(error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // The frame count known from loading is dropped when decoding fails, so the clip counts as
    // empty from then on.
    EXPECT_EQ(bad->samples(), 0);
    std::filesystem::remove(path);
    std::filesystem::remove(std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_damaged.ogg"));
}

TEST(AudioClipTest, AClipLoadedUndecodedSoundsWhenItsVoiceStarts) {
    const auto path = WriteTemp("voice.ogg", EncodeOgg(48000, 2, 48000));
    std::string error;
    const auto clip = AudioClip::LoadFile(path, error);
    ASSERT_TRUE(clip) << error;
    World world;
    // With manual output the test pulls the mixer itself, which fixes the order of ticking and
    // mixing.
    AudioSystem audio{world, AudioOutput::Manual};
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(clip, 1.0f);
    EXPECT_FALSE(clip->IsDecoded()) << "nothing decodes until the mixer is given the voice";
    // The tick hands the queued voice to the mixer and decodes the clip on the way. It must come
    // before Mix, which would otherwise have no voice to play.
    world.Tick(1.0f / 64.0f);
    EXPECT_TRUE(clip->IsDecoded());
    // 750 stereo frames are 1/64 second at 48000 Hz, the same span as the tick.
    std::vector<float> out(750 * 2);
    audio.Mixer()->Mix(out.data(), 750);
    EXPECT_NEAR(Peak(out), 0.5f, 0.05f);
    std::filesystem::remove(path);
}

TEST(AudioClipTest, EveryShippedOggDecodesWhole) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SIDESTUNT_RESOURCE_DIR)) {
        if (entry.path().extension() != ".ogg") continue;
        ++files;
        std::string error;
        const auto clip = AudioClip::LoadFile(entry.path(), error);
        ASSERT_TRUE(clip) << error;
        // Loading alone does not decode the body, so damage there would show up only in this call.
        EXPECT_TRUE(clip->EnsureDecoded(error)) << error;
        EXPECT_GT(clip->samples(), 0) << entry.path();
    }
    // Keeps the test from passing on a directory in which no Ogg file was found.
    EXPECT_GT(files, 0);
}

TEST(AudioClipTest, AssetDatabaseLoadsClipsByPath) {
    const auto root = std::filesystem::temp_directory_path() / ("sidestunt_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "audio");
    {
        const auto wav = WavBytes(1, 16, 1, 8000, EncodePcm(TestSignal(4000, 1), 16));
        std::ofstream(root / "audio/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        const auto ogg = EncodeOgg(16000, 2, 32000);
        std::ofstream(root / "audio/song.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
        // Has the RIFF and WAVE tags in place but junk where the first chunk belongs, so it must
        // fail in parsing and not for want of a file, as missing.ogg does.
        std::ofstream(root / "audio/broken.wav", std::ios::binary) << "RIFF????WAVEjunk";
    }
    World world;
    AssetDatabase db(world, root);
    // Registered before the first Load, so that the database has a loader for AudioClip.
    AudioClipLoader::Register(db);
    std::string error;
    auto beep = db.Load<AudioClip>("audio/beep.wav", error);
    ASSERT_TRUE(beep) << error;
    // 4000 frames at 8000 Hz last half a second, as do the song's 16000 at 32000 Hz.
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    // The clip keeps the path it was asked for, relative to the root.
    EXPECT_EQ(beep->Path(), "audio/beep.wav");
    auto song = db.Load<AudioClip>("audio/song.ogg", error);
    ASSERT_TRUE(song) << error;
    EXPECT_FLOAT_EQ(song->length(), 0.5f);
    EXPECT_FALSE(db.Load<AudioClip>("audio/broken.wav", error));
    EXPECT_FALSE(db.Load<AudioClip>("audio/missing.ogg", error));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::test
