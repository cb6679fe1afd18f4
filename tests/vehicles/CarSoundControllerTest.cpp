// The engine sound of a car in a level: the simulated rpm climbs and shifts,
// the rev limiter sings on the start line until a burnout, landings and
// time-scale changes, and each engine family sounds its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "PresentationWorld.h"
#include "core/AudioClipListSO.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Time.h"
#include "level/LevelMetaData.h"
#include "vehicles/CarSoundController.h"

namespace vehicles_test {
namespace {

// Drives a Camaro's sound controller through real physics steps and checks which of its audio
// sources play, at what pitch and volume. SetUp builds a level that has not started, spawns the
// player's car, lets it settle and then sets the level running, so a test begins with the car at
// rest on its wheels. Tests hold pedals through the world, step it and read the controller's own
// fields, or raise the car's events and call the controller directly. The last test needs no car:
// it loads the clip list of five engine voices and compares the measured pitch of their idle
// loops.
class CarSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.Loaded());
        w.MakeLevel(GameState::NotStarted);
        car = w.Spawn(Car::Camaro);
        ASSERT_NE(car, nullptr);
        sound = car->GetComponent<CarSoundController>();
        ASSERT_NE(sound, nullptr);
        w.SettleAndStart(*car);
        ASSERT_NE(sound->accelerationSource.Get(), nullptr);
    }
    // The time scale is static, not part of the world, so a test that slows time would otherwise
    // slow the tests after it.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    PresentationWorld w;
    CarController* car = nullptr;
    CarSoundController* sound = nullptr;
};

TEST_F(CarSoundTest, GearsTopOutOnScheduleAndReleaseReturnsToFirst) {
    w.Hold({.gas = true});
    std::vector<float> shifts;
    int gear = sound->gear;
    // The three shifts are due after about 1.78 s, or 89 frames of 0.02 s; 150 frames leave room
    // for a late one and still end the loop if none comes.
    for (int frame = 1; frame <= 150 && shifts.size() < 3; ++frame) {
        w.Steps();
        if (sound->gear != gear) {
            EXPECT_EQ(sound->gear, gear + 1);
            // The drop to 4450 rpm is seen in the very step that changes gear, so the next climb
            // starts there and not at 900.
            EXPECT_FLOAT_EQ(sound->rpm, 4450);
            gear = sound->gear;
            shifts.push_back(static_cast<float>(frame) * Step);
        }
    }
    ASSERT_EQ(shifts.size(), 3u);
    // (8000 - 900) / 14000, then (8000 - 4450) / 7000 and / 4666.7.
    const float expected[] = {0.507f, 0.507f, 0.761f};
    float previous = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Shifts are only seen at whole steps: 0.507 s falls between frames 25 and 26 and is noted
        // as 0.52. The tolerance is a little more than one step for that reason.
        EXPECT_NEAR(shifts[i] - previous, expected[i], 0.025f) << "gear " << i + 1;
        previous = shifts[i];
    }
    EXPECT_TRUE(sound->accelerationSource->isPlaying());
    EXPECT_NEAR(sound->accelerationSource->pitch, CarSoundController::AccelerationPitch(sound->rpm), 1e-5f);
    w.Hold({});
    w.Steps();
    // Letting go does not step down through the gears: one step takes the fourth gear, index 3,
    // straight to index 0.
    EXPECT_EQ(sound->gear, 0);
    EXPECT_FALSE(sound->accelerationSource->isPlaying());
}

TEST_F(CarSoundTest, TheLimiterSingsOnTheStartLineOnlyUntilABurnout) {
    // A counted-down start: the pedals do not start the race.
    engine::GameObject::Create("Meta")->AddComponent<LevelMetaData>()->ShouldUseCoundown = true;
    w.Level()->gameState = GameState::NotStarted;
    w.Hold({.gas = true});
    w.Seconds(0.2f);
    EXPECT_TRUE(sound->maxRpmSource->isPlaying());
    EXPECT_FALSE(sound->accelerationSource->isPlaying());
    EXPECT_FALSE(sound->idleSource->isPlaying());
    // Gas and brake together for ten steps make the burnout. The checks come after the brake is
    // let go, so doneBurnout has to outlast the pedals that set it.
    w.Hold({.gas = true, .brake = true});
    w.Seconds(0.2f);
    w.Hold({.gas = true});
    w.Seconds(0.2f);
    EXPECT_TRUE(sound->doneBurnout);
    EXPECT_FALSE(sound->maxRpmSource->isPlaying());
    EXPECT_TRUE(sound->accelerationSource->isPlaying());
}

TEST_F(CarSoundTest, TwoLandingsWithinASecondPlayOneSound) {
    ASSERT_TRUE(sound->JumpLandedClip);
    w.Seconds(1.5f);  // well past any landing of the settling car
    std::set<std::uint32_t> played;
    const auto note = [&] {
        // A sound still listed at a later call keeps its serial, so the set counts it once;
        // entries with serial 0 are left out.
        for (const auto& p : sound->sfxSource->OneShots())
            if (p.serial) played.insert(p.serial);
    };
    car->OnJumpLanded.Invoke(1.0f);
    note();
    w.Seconds(0.5f);
    car->OnJumpLanded.Invoke(1.0f);
    note();
    EXPECT_EQ(played.size(), 1u);
    // This makes 1.1 s since the sound that played but only 0.6 s since the swallowed landing, so
    // a landing that plays nothing must not restart the wait.
    w.Seconds(0.6f);
    car->OnJumpLanded.Invoke(0.0f);
    note();
    EXPECT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(sound->sfxSource->volume, sound->JumpLandedMinVolume);
}

TEST_F(CarSoundTest, SlowMotionPausesOnlyNearlyStoppedTime) {
    struct Case {
        float scale;
        bool pausedBefore;
        bool pausedAfter;
    };
    // Between the two thresholds the state stays as it was: 0.5 keeps a paused sound paused and a
    // running one running. Only 0.05 pauses and only 0.95 resumes.
    const Case cases[] = {{0.05f, false, true}, {0.5f, true, true}, {0.5f, false, false}, {0.95f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " paused " << c.pausedBefore);
        sound->isPaused = c.pausedBefore;
        engine::Time::SetTimeScale(c.scale);
        sound->OnTimeScaleChanged();
        EXPECT_EQ(sound->isPaused, c.pausedAfter);
    }
    // The last case left the sound unpaused, so the pause checked below comes from the new change
    // to 0.05.
    w.Hold({.gas = true});
    engine::Time::SetTimeScale(0.05f);
    sound->OnTimeScaleChanged();
    EXPECT_FALSE(sound->accelerationSource->isPlaying());
    const float rpm = sound->rpm;
    // The gas is still held, so rpm would climb over these ten steps if the pause stopped only the
    // sources and not the simulation.
    w.Steps(10);
    EXPECT_FLOAT_EQ(sound->rpm, rpm);
}

TEST_F(CarSoundTest, MissingOptionalClipsSkipTheirStep) {
    // No crash clips: a crash sounds nothing and breaks nothing.
    sound->CrashClips.clear();
    sound->PlayCarCrashSound(0.7f);
    EXPECT_FALSE(sound->crashSource->isPlaying());
    // A ground past the rolling clips keeps the clip it had.
    ASSERT_FALSE(sound->RollingWheelsClips.empty());
    const auto rolling = sound->rollingWheelsSource->clip.Shared();
    car->GroundMaterial = static_cast<GroundMaterial>(7);
    sound->UpdateRolling();
    EXPECT_EQ(sound->rollingWheelsSource->clip.Shared(), rolling);
    // A crash with clips sounds at the clamped strength.
    sound->CrashClips = {sound->JumpLandedClip};
    sound->PlayCarCrashSound(3.0f);
    EXPECT_FLOAT_EQ(sound->crashSource->volume, 1.0f);
    EXPECT_TRUE(std::any_of(sound->crashSource->OneShots().begin(), sound->crashSource->OneShots().end(),
                            [](const auto& p) { return p.serial != 0; }));
}

/// The loop's period: the strongest autocorrelation past its first dip below zero, 8 to 500 Hz.
float FundamentalHz(const engine::AudioClip& clip) {
    const std::vector<float>& data = clip.Data();
    const auto channels = static_cast<std::size_t>(std::max(1, clip.channels()));
    std::vector<float> mono;
    // Samples of the channels are interleaved; stepping by the channel count keeps the first
    // channel only.
    for (std::size_t i = 0; i < data.size(); i += channels) mono.push_back(data[i]);
    const int rate = clip.frequency();
    // Half a second is enough: at the longest lag, an eighth of a second, three eighths still
    // overlap. A shorter clip is used whole.
    const std::size_t n = std::min<std::size_t>(mono.size(), static_cast<std::size_t>(rate / 2));
    // The sum is not divided by its length, so longer lags add up fewer products. That favours the
    // first repeat of a loop over its double, which would read as half the pitch.
    const auto correlation = [&](int lag) {
        double score = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < n; ++i)
            score += mono[i] * mono[i + static_cast<std::size_t>(lag)];
        return score;
    };
    // At 44100 Hz the search starts at lag 88. Small lags score high merely because neighbouring
    // samples are alike, so the lag first moves on until the score is no longer positive.
    int lag = rate / 500;
    while (lag < rate / 8 && correlation(lag) > 0) ++lag;
    int best = 0;
    double bestScore = 0;
    for (; lag <= rate / 8; ++lag) {
        const double score = correlation(lag);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    // A best lag of 441 samples at 44100 Hz gives 100 Hz. A silent or empty clip never scores
    // above zero and gives 0.
    return best > 0 ? static_cast<float>(rate) / static_cast<float>(best) : 0.0f;
}

TEST(CarSoundVoicesTest, EachFamilyIdlesAtItsOwnPitch) {
    PresentationWorld w;
    ASSERT_TRUE(w.Loaded());
    std::vector<float> pitches;
    for (const char* voice : {"BigV8", "Sports", "SmallFour", "Diesel", "TwoStroke"}) {
        SCOPED_TRACE(voice);
        std::string error;
        auto list = w.Assets().Load<AudioClipListSO>(std::string("settings/audio/engines/") + voice, error);
        ASSERT_NE(list, nullptr) << error;
        for (const char* clip : {"AccelerationClip", "MaxRPMClip", "ReleaseGasClip"})
            EXPECT_NE(list->Get(clip), nullptr) << clip;
        auto idle = list->Get("IdleClip");
        ASSERT_NE(idle, nullptr);
        const float hz = FundamentalHz(*idle);
        // Each voice is compared with all those before it: 104 Hz against 100 is 4 percent apart
        // and fails, 106 passes.
        for (const float other : pitches) EXPECT_GT(std::fabs(hz / other - 1), 0.05f) << hz << " and " << other;
        pitches.push_back(hz);
    }
}

}  // namespace
}  // namespace vehicles_test
