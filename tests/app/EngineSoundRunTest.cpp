// A headless run on the first level with the gas held: the report's engine
// climbs the gears, and the sound written by --audio drops in pitch at
// every shift, as the acceleration sound follows the engine speed down.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

using test_support::GameProcess;

// Samples averaged over the channels, in the range -1 to 1. A rate of 0 means the bytes were not
// read as a WAVE file.
struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono;
};

// Takes the samples as 16-bit values starting right after a 44-byte header; only the length and
// the RIFF and WAVE marks are checked. Other input gives an empty Wav, which the caller catches
// through its rate.
Wav ReadWav(const std::string& bytes) {
    Wav w;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return w;
    const auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Little-endian, so the last byte goes in first: 80 BB 00 00 becomes 0xBB80, which is
        // 48000.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    // Two bytes a sample: a stereo file has four bytes to a frame. The max keeps a channel count
    // of 0 from dividing by zero.
    const std::size_t frames = (bytes.size() - 44) / 2 / static_cast<std::size_t>(std::max(1, w.channels));
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < w.channels; ++c) {
            std::int16_t v = 0;
            std::memcpy(
                &v, bytes.data() + 44 + (f * static_cast<std::size_t>(w.channels) + static_cast<std::size_t>(c)) * 2,
                2);
            sum += static_cast<float>(v) / 32768.0f;
        }
        w.mono.push_back(sum / static_cast<float>(w.channels));
    }
    return w;
}

/// The period of [t0, t1): the strongest autocorrelation past its first dip, 30 to 500 Hz.
double PitchHz(const Wav& w, double t0, double t1) {
    const auto a0 = static_cast<std::size_t>(t0 * w.rate), a1 = static_cast<std::size_t>(t1 * w.rate);
    // A window that is empty or runs past the end of the recording gives 0, not a pitch.
    if (a1 > w.mono.size() || a0 >= a1) return 0;
    std::vector<double> a(w.mono.begin() + static_cast<std::ptrdiff_t>(a0),
                          w.mono.begin() + static_cast<std::ptrdiff_t>(a1));
    double mean = 0;
    for (const double x : a) mean += x;
    mean /= static_cast<double>(a.size());
    // A constant offset would add to the sum at every lag and could hide the dip the search below
    // relies on.
    for (double& x : a) x -= mean;
    const auto r = [&](int lag) {
        double s = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < a.size(); ++i)
            s += a[i] * a[i + static_cast<std::size_t>(lag)];
        return s;
    };
    // At 48000 Hz the lags run from 96 (500 Hz) up to 1600 (30 Hz). A signal always matches itself
    // at tiny shifts, so the loop first walks off that peak until the sum is no longer positive;
    // otherwise the shortest lag could win.
    int lag = w.rate / 500;
    while (lag < w.rate / 30 && r(lag) > 0) ++lag;
    int best = lag;
    // The strict comparison keeps the shortest of equal peaks, so a whole multiple of the period
    // doesn't replace it on a tie.
    for (int l = lag; l < w.rate / 30; ++l)
        if (r(l) > r(best)) best = l;
    // A best lag of 480 samples at 48000 Hz gives 100 Hz.
    return static_cast<double>(w.rate) / best;
}

TEST(EngineSoundRunTest, TheEngineClimbsTheGearsAndItsPitchDropsAtEachShift) {
    GameProcess game{"engine"};
    const auto report = game.Path("r.json"), audio = game.Path("a.wav");
    const int code =
        game.Run("--headless --level 0 --input 0:gas --frames 240 --data-dir " + game.Path("data").string() +
                 " --report " + report.string() + " --audio " + audio.string());
    ASSERT_EQ(code, 0) << game.Err();
    const nlohmann::json r = GameProcess::ReadJson(report);
    ASSERT_TRUE(r.contains("car")) << r.dump();
    const nlohmann::json& engine = r["car"]["engine"];
    EXPECT_GE(engine.value("topGear", 0), 3);
    const std::vector<double> shifts = engine.value("shiftTimes", std::vector<double>{});
    // Has to stop the test here, as the lines below index the first three shifts.
    ASSERT_GE(shifts.size(), 3u);
    // Each gear takes longer than the one before (0.51, 0.51, 0.76 s, ...).
    EXPECT_NEAR(shifts[1] - shifts[0], 0.51, 0.05);
    EXPECT_NEAR(shifts[2] - shifts[1], 0.76, 0.05);
    EXPECT_EQ(r["car"]["parts"].value("engine", -1), 0);

    const Wav wav = ReadWav(GameProcess::Read(audio));
    ASSERT_EQ(wav.rate, 48000);
    // 240 frames at 60 a second make 4 seconds of sound.
    EXPECT_NEAR(static_cast<double>(wav.mono.size()) / wav.rate, 4.0, 0.01);
    for (const double t : shifts) {
        SCOPED_TRACE(t);
        // Two windows of 80 ms, each kept 10 ms clear of the shift so that neither mixes both
        // pitches. The expected ratio is 1.389 / 1.7, about 0.817, so a pitch that stays level
        // (1.0) falls outside the 0.05 allowed.
        const double before = PitchHz(wav, t - 0.09, t - 0.01), after = PitchHz(wav, t + 0.01, t + 0.09);
        // From 1.7 to about 1.39 times the clip's own pitch.
        EXPECT_NEAR(after / before, (4450 * 0.7 / 8000 + 1) / 1.7, 0.05) << before << " Hz, then " << after << " Hz";
    }
}

// The test creates no such folder, so the sound can't be written, and the exit code has to tell.
TEST(EngineSoundRunTest, AnAudioFileThatCannotBeWrittenFailsTheRun) {
    GameProcess game{"engine-bad"};
    const int code = game.Run("--headless --frames 5 --data-dir " + game.Path("data").string() + " --audio " +
                              game.Path("missing/folder/a.wav").string());
    EXPECT_NE(code, 0);
}

}  // namespace
