// Music played from its file: the streamed voice against the same file decoded whole.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "AudioTestSupport.h"
#include "OggTestFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

std::filesystem::path WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The process id keeps test programs that run at the same time from writing over each other's
    // files. Within one process the name has to be unique, as a second write replaces the first.
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_stream_" + name);
    // The stream is a temporary that closes at the end of this statement, so all bytes are in the
    // file before the path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Owns the file on disk and deletes it when the scope ends. The tests declare it before the stream
// or clip that reads it, so the reader is destroyed first.
struct TempFile {
    std::filesystem::path path;
    ~TempFile() {
        // With an error code, remove reports a failure there instead of throwing, and a destructor
        // must not throw.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

constexpr int kRate = 8000;
constexpr int kFrames = 3 * kRate;  // mono, 3 s

/// A mono stream mixed by a mono mixer at its own rate: each output frame is one frame of the file.
std::vector<float> Play(AudioStream& stream, int outputFrames, int block, bool loop, AudioMixerCore& mixer) {
    AudioVoiceCommand start;
    start.kind = AudioVoiceCommand::Kind::Start;
    // The command carries a plain pointer, so the stream has to outlive the mixer's use of it. The
    // callers create the stream before the mixer, which therefore goes first.
    start.stream = &stream;
    start.channels = 1;
    start.frequency = kRate;
    start.loop = loop;
    std::string error;
    // The buffer is filled before the voice starts, because the first Mix would otherwise find no
    // frames and put silence at the front.
    EXPECT_TRUE(stream.Fill(loop, error)) << error;
    mixer.Submit(start);
    std::vector<float> out;
    std::vector<float> chunk(static_cast<std::size_t>(block));
    while (static_cast<int>(out.size()) < outputFrames) {
        mixer.Mix(chunk.data(), block);
        out.insert(out.end(), chunk.begin(), chunk.end());
        // Refills what the block just took. Fill must also keep returning true after a stream that
        // does not loop has ended, since mixing goes on past that point.
        EXPECT_TRUE(stream.Fill(loop, error)) << error;
    }
    // Whole blocks overshoot the target: 49000 frames in blocks of 256 take 192 rounds and give
    // 49152, so the surplus is cut.
    out.resize(static_cast<std::size_t>(outputFrames));
    return out;
}

TEST(AudioStreamTest, AStreamedVoicePlaysTheFileAsDecodedWhole) {
    const auto bytes = EncodeOgg(kFrames, 1, kRate);
    std::string error;
    const auto whole = AudioClip::Decode(bytes, error);
    ASSERT_TRUE(whole) << error;
    const std::vector<float>& data = whole->Data();
    const TempFile file{WriteTemp("plain.ogg", bytes)};
    struct Case {
        const char* name;
        std::uint64_t startFrame;
        bool loop;
        int block;  // frames mixed at a time
    };
    const Case cases[] = {
        {"to its end", 0, false, 256},
        {"from a later frame", 10000, false, 4096},
        {"looping back to its start", 0, true, 512},
        {"looping from a later frame", 20000, true, 1000},
    };
    for (const Case& c : cases) {
        auto stream = AudioStream::Open(file.path, 1, kRate, c.startFrame, error);
        ASSERT_TRUE(stream) << error;
        AudioMixerCore mixer(kRate, 1);
        // Twice the file's length plus 1000 is 49000 frames, enough for a loop to wrap twice and
        // for a voice that plays once to run well into silence.
        const int total = 2 * kFrames + 1000;
        const std::vector<float> out = Play(*stream, total, c.block, c.loop, mixer);
        int wrong = 0;
        for (int k = 0; k < total; ++k) {
            std::uint64_t at = c.startFrame + static_cast<std::uint64_t>(k);
            // A loop goes back to the file's first frame and not to the start frame. From 20000,
            // output frame 4000 is file frame 0. Without a loop, a start at 10000 gives silence
            // from output frame 14000 on.
            if (c.loop) at %= kFrames;
            const float expected = at < static_cast<std::uint64_t>(kFrames) ? data[at] : 0.0f;
            // The counter goes up for every wrong frame, but only the first three are printed, so
            // one shift in the stream does not flood the log.
            if (std::fabs(out[static_cast<std::size_t>(k)] - expected) > 1e-5f && wrong++ < 3)
                ADD_FAILURE() << c.name << ": frame " << k << " is " << out[static_cast<std::size_t>(k)] << ", not "
                              << expected;
        }
        EXPECT_EQ(wrong, 0) << c.name;
        // A voice that reached the end is done; a looping one goes on.
        EXPECT_EQ(mixer.VoiceActive(0), c.loop) << c.name;
    }
}

TEST(AudioStreamTest, ADamagedFileFallsSilentWhereItBreaks) {
    auto bytes = EncodeOgg(240000, 2, 48000);
    // XOR with a non-zero value changes each of these 64 bytes. They sit in the middle, so the
    // headers at the front stay whole and Open still succeeds.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] ^= 0x5A;
    const TempFile file{WriteTemp("damaged.ogg", bytes)};
    std::string error;
    auto stream = AudioStream::Open(file.path, 2, 48000, 0, error);
    ASSERT_TRUE(stream) << error;
    AudioMixerCore mixer(48000, 2);
    AudioVoiceCommand start;
    start.kind = AudioVoiceCommand::Kind::Start;
    start.stream = stream.get();
    start.channels = 2;
    // The first fill must work, because it reads from the part ahead of the damage.
    ASSERT_TRUE(stream->Fill(false, error));
    mixer.Submit(start);
    std::vector<float> out(2 * 1024);
    int failures = 0;
    // A peak is never negative, so -1 marks that no block has been measured yet.
    float firstPeak = -1;
    float lastPeak = 0;
    for (int block = 0; block < 300; ++block) {  // 6.4 s of mixing, past the file's 5 s
        mixer.Mix(out.data(), 1024);
        if (firstPeak < 0) firstPeak = Peak(out);
        lastPeak = Peak(out);
        // Cleared each round so that the text checked below belongs to this very call.
        error.clear();
        if (!stream->Fill(false, error)) {
            ++failures;
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        }
    }
    EXPECT_NEAR(firstPeak, 0.5f, 0.05f) << "the part before the damage plays";
    // After reporting the break once, Fill has to return true again on the later rounds; the
    // stream then counts as ended and its voice is released, as at a normal end.
    EXPECT_EQ(failures, 1) << "the break is told once";
    EXPECT_TRUE(stream->Ended());
    EXPECT_FALSE(mixer.VoiceActive(0));
    EXPECT_EQ(lastPeak, 0.0f);

    // A file that is not what the clip was loaded as does not open.
    EXPECT_FALSE(AudioStream::Open(file.path, 1, 48000, 0, error));
    EXPECT_FALSE(AudioStream::Open(file.path.string() + ".missing", 2, 48000, 0, error));
}

TEST(AudioStreamTest, TheAudioThreadReadsWhileTheGameThreadDecodes) {
    const auto bytes = EncodeOgg(kFrames, 1, kRate);
    std::string error;
    const auto whole = AudioClip::Decode(bytes, error);
    ASSERT_TRUE(whole) << error;
    const TempFile file{WriteTemp("threads.ogg", bytes)};
    auto stream = AudioStream::Open(file.path, 1, kRate, 0, error);
    ASSERT_TRUE(stream) << error;
    std::atomic<bool> done{false};
    std::vector<float> got;
    got.reserve(static_cast<std::size_t>(kFrames));
    // One thread reads and one fills, with no lock in the test, so the stream itself has to keep
    // the two in step.
    std::thread reader([&] {
        // Sized for the largest channel count the mixer knows; a mono stream has its sample in the
        // first slot.
        float frame[AudioMixerCore::kMaxChannels];
        // Both conditions are needed: a stream can have ended while frames still wait in the
        // buffer. Ended is asked first, because a last Fill between the two calls could otherwise
        // add frames after the buffer was seen empty, and the tail would be lost.
        while (!(stream->Ended() && stream->Buffered() == 0)) {
            if (stream->ReadFrame(frame)) {
                got.push_back(frame[0]);
            } else {
                std::this_thread::yield();
            }
        }
        done = true;
    });
    // Goes on filling until the reader is finished, so Fill is also called after the file's end
    // and must still succeed.
    while (!done) {
        std::string why;
        EXPECT_TRUE(stream->Fill(false, why)) << why;
        std::this_thread::yield();
    }
    // The vector is not protected by a lock; joining the reader is what makes it right to read it
    // here.
    reader.join();
    // Exact equality holds because the frames come straight from the stream, with no mixing or
    // resampling between.
    EXPECT_EQ(got, whole->Data());
}

TEST(AudioStreamTest, MusicStreamsThroughItsSourceAndRestartsFromTheStart) {
    constexpr int kMusicRate = 16000;
    // Half a second longer than kStreamSeconds, so the loaded clip is one that streams. The
    // one-second effect below is on the other side.
    const int frames = static_cast<int>(AudioClip::kStreamSeconds * kMusicRate) + kMusicRate / 2;
    const auto bytes = EncodeOgg(frames, 1, kMusicRate);
    std::string error;
    const auto whole = AudioClip::Decode(bytes, error);
    ASSERT_TRUE(whole) << error;
    const TempFile file{WriteTemp("music.ogg", bytes)};
    const auto music = AudioClip::LoadFile(file.path, error);
    ASSERT_TRUE(music) << error;
    EXPECT_TRUE(music->Streams());
    EXPECT_EQ(music->samples(), frames);
    // A short Ogg clip (a sound effect) is decoded whole when it first plays, as before.
    const TempFile shortFile{WriteTemp("effect.ogg", EncodeOgg(kMusicRate, 1, kMusicRate))};
    const auto effect = AudioClip::LoadFile(shortFile.path, error);
    ASSERT_TRUE(effect) << error;
    EXPECT_FALSE(effect->Streams());

    // The same samples decoded whole, played by a second source beside it: the mix must match.
    auto played = [&](std::shared_ptr<AudioClip> clip, bool restart) {
        // Each run gets a new world and mixer, so nothing buffered or playing carries over from
        // the run before.
        World world;
        AudioSystem audio{world, AudioOutput::Manual};
        AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AssetRef<AudioClip>(clip);
        source->loop = true;
        source->Play();
        std::vector<float> mixed;
        std::vector<float> out(750 * 2);
        for (int frame = 0; frame < 40; ++frame) {
            // The jump comes after 20 frames, or 0.3125 s, and ahead of the tick, so both runs
            // restart on the same output frame. Frames left in the stream's buffer from before the
            // jump would show as a difference.
            if (restart && frame == 20) source->SetTime(0);
            world.Tick(1.0f / 64.0f);
            audio.Mixer()->Mix(out.data(), 750);
            mixed.insert(mixed.end(), out.begin(), out.end());
        }
        return mixed;
    };
    // Built from samples and not from a file, so this copy has nothing to stream and serves as the
    // reference.
    const auto decodedCopy = MakeClip(whole->Data(), 1, kMusicRate);
    for (const bool restart : {false, true}) {
        const std::vector<float> streamed = played(music, restart);
        const std::vector<float> reference = played(decodedCopy, restart);
        // Fatal on purpose: the loop below indexes both vectors by the size of the first.
        ASSERT_EQ(streamed.size(), reference.size());
        float worst = 0;
        for (std::size_t i = 0; i < streamed.size(); ++i)
            worst = std::max(worst, std::fabs(streamed[i] - reference[i]));
        EXPECT_LT(worst, 1e-4f) << (restart ? "restarted" : "played on");
        // Two silent runs would match perfectly, so the music must also be heard.
        EXPECT_GT(Peak(streamed), 0.4f);
    }
    EXPECT_FALSE(music->IsDecoded()) << "music is never decoded whole to play";
}

TEST(AudioStreamTest, WithoutAMixerNothingOpensOrDecodes) {
    constexpr int kMusicRate = 8000;
    // Ten frames longer than kStreamSeconds, so this clip counts as music that streams.
    const TempFile file{WriteTemp(
        "silent.ogg", EncodeOgg(static_cast<int>(AudioClip::kStreamSeconds * kMusicRate) + 10, 1, kMusicRate))};
    std::string error;
    const auto music = AudioClip::LoadFile(file.path, error);
    ASSERT_TRUE(music) << error;
    World world;
    AudioSystem audio{world, AudioOutput::None};
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = AssetRef<AudioClip>(music);
    source->Play();
    for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60.0f);
    // The source keeps its time from the ticks alone; playing state does not need any decoded
    // sound.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(music->Streams());
    EXPECT_FALSE(music->IsDecoded());
}

}  // namespace
}  // namespace engine::test
