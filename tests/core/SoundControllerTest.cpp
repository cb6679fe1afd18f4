/*
 * Drives the authored sound rig through its SoundController and checks what reaches the pooled
 * sources, the mixer parameters and the stored preferences. The fixture owns a session, and
 * MakeRig places the rig in that session's world. A test then calls a play method and looks at the
 * pool slot that audioSourceIndex named before the call, because playing moves the index on. Game
 * time moves only when a test ticks the world, so timing rules are checked at exact moments. A
 * last test, outside the fixture, loads the authored clip lists and decodes their files.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "core/AudioClipListSO.h"
#include "core/SoundController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/math/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

using engine::PreferencesStore;

/// The authored sound rig in a fresh world with its own preferences.
class SoundControllerTest : public ::testing::Test {
protected:
    /// A fresh start of the game.
    void NewSession() {
        // The old session is torn down before the next one is built, so two never exist at once.
        // The cached world and assets pointers belong to the session and must be fetched again
        // each time.
        session.reset();
        session = std::make_unique<app::GameSession>(Session());
        world = &session->World();
        assets = session->Assets();
    }
    static test_support::TestSession Session() { return {.seed = 7}; }

    // Puts the rig into the current world and returns the controller found in it. A failed load is
    // recorded without stopping the test and gives null, so callers assert on the result before
    // using it.
    SoundController* MakeRig() {
        std::string error;
        auto rig = assets->Load<engine::Template>("templates/audio/SoundRig", error);
        EXPECT_TRUE(rig) << error;
        if (!rig) return nullptr;
        engine::GameObject* made = world->Instantiate(*rig);
        return made->GetComponentInChildren<SoundController>();
    }
    engine::AudioMixer* Mixer(SoundController* sc) { return sc->Mixer(); }
    float Parameter(SoundController* sc, const char* name) {
        // Starts at a value that no test expects, so a lookup that leaves it untouched cannot pass
        // for a real 0 or -80.
        float value = 999;
        EXPECT_TRUE(sc->Mixer()->GetFloat(name, value)) << name;
        return value;
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world->Tick(dt);
    }
    /// Game time forward to `seconds` in steps the clock takes whole.
    void RunUntil(double seconds) {
        // The small tolerance stops a rounding remainder from causing one more tiny tick. A step
        // is at most 0.25 s, so going from 10.5 to 12.0 takes six ticks. A target already reached
        // ticks nothing, so time never goes back.
        while (engine::Time::GameTime() + 1e-6 < seconds) {
            world->Tick(static_cast<float>(std::min(0.25, seconds - engine::Time::GameTime())));
        }
    }
    /// The newest one-shot on a pool slot.
    static const engine::AudioSource::Playback* LastShot(SoundController* sc, int slot) {
        const engine::AudioSource* s = sc->sfxSources[static_cast<std::size_t>(slot)].Get();
        const engine::AudioSource::Playback* found = nullptr;
        for (const auto& p : s->OneShots()) {
            // Entries with serial 0 do not count as shots. Among the others the highest serial is
            // the latest, wherever it sits in the list.
            if (p.serial && (!found || p.serial > found->serial)) found = &p;
        }
        return found;
    }

    // Order matters here: members are built top to bottom and destroyed in reverse, so the folder
    // exists before the session starts and outlives it. The two raw pointers are read from the
    // session and must come after it.
    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session = std::make_unique<app::GameSession>(Session());
    engine::World* world = &session->World();
    engine::AssetDatabase* assets = session->Assets();
};

TEST_F(SoundControllerTest, ElevenSoundsGoRoundTheTenSlots) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(SoundController::Instance, sc);
    ASSERT_EQ(sc->sfxSources.size(), 10u);
    // The index after each sound names the next slot. The tenth sound uses slot 9 and wraps the
    // index to 0, and the eleventh uses slot 0 and leaves 1.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    for (int i = 0; i < 11; ++i) {
        sc->PlayCheckpointSound();
        EXPECT_EQ(sc->audioSourceIndex, expected[i]) << "after sound " << i + 1;
    }
    // No tick has run since the first sound, so that shot is still listed beside the eleventh.
    int shotsOnSlot0 = 0;
    for (const auto& p : sc->sfxSources[0]->OneShots()) shotsOnSlot0 += p.serial ? 1 : 0;
    EXPECT_EQ(shotsOnSlot0, 2);  // the eleventh plays on top of the first
    EXPECT_TRUE(sc->sfxSources[9]->isPlaying());
}

TEST_F(SoundControllerTest, NamedSoundsPlayTheirClipAtTheirPitchAndVolume) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    using S = SoundController;
    // One row of the table: how to trigger the sound, which clip it must use, and the pitch range
    // and volume its source must end up with. Equal pitch bounds demand exactly that pitch.
    struct Case {
        const char* name;
        std::function<void(S&)> play;
        std::function<const S::ClipRef&(S&)> clip;
        float pitchLow, pitchHigh, volume;
    };
    // Turns a pointer to a clip member into a getter. The spelled-out reference return type is
    // needed: without it the lambda would return a copy, and the std::function would hand out a
    // reference to a dead temporary.
    auto field = [](S::ClipRef S::*m) { return [m](S& s) -> const S::ClipRef& { return s.*m; }; };
    const std::vector<Case> cases = {
        {"click", &S::PlayGeneralButtonClickSound, field(&S::UiButtonClickClip), 0.8f, 1.2f, 1},
        {"error", &S::PlayButtonErrorSound, field(&S::UiButtonErrorClip), 0.8f, 1.2f, 1},
        {"no funds", &S::PlayNotEnoughFundsSound, field(&S::NotEnoughFundsClip), 0.8f, 1.2f, 1},
        {"purchase", &S::PlayPurchaseSuccessSound, field(&S::PurchaseSuccessClip), 0.8f, 1.2f, 1},
        {"coins counted", &S::PlayCoinsBeingCountedSound, field(&S::CoinsBeingCountedClip), 0.8f, 1.2f, 1},
        {"time counted", &S::PlayTimeBeingCountedSound, field(&S::TimeBeingCountedClip), 0.8f, 1.2f, 1},
        {"car start", &S::PlayCarStartSound, field(&S::CarStartClip), 0.8f, 1.2f, 1},
        {"part", &S::PlayCarPartChangeSound, field(&S::CarPartChangeClip), 0.8f, 1.2f, 1},
        {"paint", &S::PlayPaintJobChangeSound, field(&S::PaintJobSoundClip), 0.8f, 1.2f, 1},
        {"slam", &S::PlayPlatformSlamSound, field(&S::PlatformSlamClip), 0.8f, 1.2f, 1},
        {"electricity", &S::PlayElectricitySound, field(&S::ElectricityClip), 0.8f, 1.2f, 1},
        {"checkpoint", &S::PlayCheckpointSound, field(&S::CheckpointClip), 0.8f, 1.2f, 1},
        {"flame ring", &S::PlayFlameRingSound, field(&S::FlameRingClip), 0.8f, 1.2f, 1},
        {"car explosion", &S::PlayCarExplosionSound, field(&S::carExplosionClip), 0.8f, 1.2f, 1},
        {"explosion", &S::PlayExplosionSound, field(&S::ExplosionClip), 0.8f, 1.2f, 1},
        {"box shatter", &S::PlayBoxShatterSound, field(&S::BoxShatterClip), 0.8f, 1.2f, 0.2f},
        {"crash 1", [](S& s) { s.PlayCrashSound(1); }, [](S& s) -> const S::ClipRef& { return s.CrashSounds.at(1); },
         0.8f, 1.2f, 1},
        {"challenge failed", &S::PlayEndlessChallengeFailedSound, field(&S::EndlessChallengeFailedClip), 0.8f, 1.2f, 1},
        {"challenge part", &S::PlayEndlessChallengePartCompletedSound, field(&S::EndlessChallengePartCompletedClip),
         0.8f, 1.2f, 1},
        {"challenge set", &S::PlayEndlessChallengeSetCompletedSound, field(&S::EndlessChallengeSetCompletedClip), 0.8f,
         1.2f, 1},
        {"extra life", &S::PlayExtraLifeUsedSound, field(&S::EndlessExtraLifeUsedClip), 0.8f, 1.2f, 1},
        {"key", &S::PlaySecretKeyFoundSound, field(&S::SecretKeyFoundClip), 0.8f, 1.2f, 1},
        {"level up", &S::PlayExperienceLevelUpSound, field(&S::ExpLevelUpClip), 0.95f, 1.05f, 1},
        {"slider", &S::PlayExperienceSliderSound, field(&S::ExpSliderClip), 0.95f, 1.05f, 1},
        {"upgraded", &S::PlayCarUpgradedSound, field(&S::CarUpgradedClip), 0.95f, 1.05f, 1},
        {"electric death", &S::PlayElectricDeathSound, field(&S::ElectricDeath), 1, 1, 1},
        {"won", &S::PlayLevelWonSound, field(&S::LevelWonStinger), 1, 1, 1},
        {"lost", &S::PlayLevelFailedSound, field(&S::LevelLostStinger), 1, 1, 1},
        {"season reward", &S::PlaySeasonRewardClaimedSound, field(&S::DailyTaskRewardClaimed), 1, 1, 1},
        {"beep", [](S& s) { s.PlayCountdownBeep(false); },
         [](S& s) -> const S::ClipRef& { return s.CountdownClips.at(0); }, 1, 1, 1},
        {"final beep", [](S& s) { s.PlayCountdownBeep(true); },
         [](S& s) -> const S::ClipRef& { return s.CountdownClips.at(1); }, 1, 1, 1},
        {"wind", &S::PlayWindBlowingSound, field(&S::WindBlowingClip), 1, 1, 1},
    };
    for (const Case& c : cases) {
        // One play could land inside the pitch range by luck, so each sound is tried three times.
        for (int repeat = 0; repeat < 3; ++repeat) {
            const int slot = sc->audioSourceIndex;
            // The 32 rows played three times make 96 sounds, nine or ten for each slot, and no
            // tick runs to let earlier ones finish.
            sc->sfxSources[static_cast<std::size_t>(slot)]->Stop();  // a slot holds only so many one-shots at once
            c.play(*sc);
            const engine::AudioSource& source = *sc->sfxSources[static_cast<std::size_t>(slot)];
            const auto* shot = LastShot(sc, slot);
            ASSERT_NE(shot, nullptr) << c.name;
            // Without this check an unbound clip could match a shot that has no clip either, and
            // the comparison below would pass on two nulls.
            ASSERT_TRUE(c.clip(*sc)) << c.name << ": its clip is not bound";
            EXPECT_EQ(shot->clip, c.clip(*sc).Shared()) << c.name;
            EXPECT_GE(source.pitch, c.pitchLow) << c.name;
            EXPECT_LE(source.pitch, c.pitchHigh) << c.name;
            // Volume belongs to the source, not the shot, so each sound has to set its own. Box
            // shatter leaves 0.2 on slots 5 to 7, and the rows that reach those slots ten plays
            // later expect 1 again.
            EXPECT_FLOAT_EQ(source.volume, c.volume) << c.name;
        }
    }
}

TEST_F(SoundControllerTest, RisingPitchFamilies) {
    using S = SoundController;
    // One sound of a sequence: the game time in seconds, the pitch expected then, and the reset
    // flag handed to the call. Times must ascend within a case, because RunUntil only moves
    // forward.
    struct Shot {
        double at;
        float pitch;
        bool reset = false;
    };
    struct Case {
        const char* name;
        // The flag is passed on by the coin rows only; the other families ignore it.
        std::function<void(S&, bool)> play;
        std::vector<Shot> shots;
    };
    // The early coin at 0.25 s guards the starting state: a controller that took time zero for the
    // last coin would see a gap of only 0.25 s and already play 1.05. The gem row climbs five
    // times to 1.25 to show that no cap cuts in on the way.
    const std::vector<Case> cases = {
        {"coins 0.5 s apart, then a pause",
         [](S& s, bool reset) { s.PlayCoinSound(reset); },
         {{10.0, 1.0f}, {10.5, 1.05f}, {11.0, 1.10f}, {12.5, 1.0f}}},
        {"a reset after more than a second",
         [](S& s, bool reset) { s.PlayCoinSound(reset); },
         {{10.0, 1.0f}, {10.5, 1.05f}, {12.0, 1.0f, true}}},
        {"the very first coin, early in the game",
         [](S& s, bool reset) { s.PlayCoinSound(reset); },
         {{0.25, 1.0f}, {0.5, 1.05f}}},
        {"no upper limit",
         [](S& s, bool) { s.PlayGemRecievedSound(); },
         {{5.0, 1.0f}, {5.75, 1.05f}, {6.5, 1.10f}, {7.25, 1.15f}, {8.0, 1.20f}, {8.75, 1.25f}}},
        {"stars 1.5 s apart", [](S& s, bool) { s.PlayStarAppearsSound(); }, {{3.0, 1.0f}, {4.5, 1.15f}, {6.0, 1.30f}}},
        {"stars too far apart", [](S& s, bool) { s.PlayStarAppearsSound(); }, {{3.0, 1.0f}, {5.25, 1.0f}}},
        {"points", [](S& s, bool) { s.PlayPointGainSound(); }, {{2.0, 1.0f}, {2.5, 1.05f}, {3.75, 1.0f}}},
        {"rewards", [](S& s, bool) { s.PlayRewardClaimSound(); }, {{2.0, 1.0f}, {2.75, 1.05f}}},
    };
    for (const Case& c : cases) {
        // Each case needs a new clock and a new controller: the first case ends at 12.5 s while
        // the second starts at 10.0 s, and a climb left over from one case would shift the next.
        NewSession();
        SoundController* sc = MakeRig();
        ASSERT_NE(sc, nullptr);
        for (const Shot& shot : c.shots) {
            RunUntil(shot.at);
            const int slot = sc->audioSourceIndex;
            c.play(*sc, shot.reset);
            EXPECT_NEAR(sc->sfxSources[static_cast<std::size_t>(slot)]->pitch, shot.pitch, 1e-4f)
                << c.name << " at " << shot.at << " s";
        }
    }
}

TEST_F(SoundControllerTest, CrashIndexOutsideTheArrayPlaysNothing) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    ASSERT_EQ(sc->CrashSounds.size(), 3u);
    // A start value other than 0 lets the test tell an untouched index from one that was reset.
    sc->audioSourceIndex = 4;
    // 3 is the first index past the three crash sounds; the others lie below and far beyond the
    // range. A rejected index must not use up a slot.
    for (int index : {3, -1, 100}) {
        sc->PlayCrashSound(index);
        EXPECT_EQ(sc->audioSourceIndex, 4) << index;
    }
    for (const auto& s : sc->sfxSources) EXPECT_FALSE(s->isPlaying());
    // With the array empty, even index 0 is out of range.
    sc->CrashSounds.clear();
    sc->PlayCrashSound(0);
    EXPECT_EQ(sc->audioSourceIndex, 4);
}

// A missing clip or a destroyed source still uses up its turn, so the index goes 0, 1, 2, 3 and
// the next sound gets a working slot. Only an empty pool leaves the index where it is.
TEST_F(SoundControllerTest, FailuresAreSwallowedAndTheSlotStillAdvances) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    sc->CoinClip = {};
    sc->PlayCoinSound();  // no clip: nothing sounds
    EXPECT_EQ(sc->audioSourceIndex, 1);
    EXPECT_FALSE(sc->sfxSources[0]->isPlaying());

    // Destroys the source itself, while the pool keeps its entry for slot 1, so the round still
    // passes through it.
    world->DestroyImmediate(sc->sfxSources[1].Get());
    sc->PlayCheckpointSound();  // its source is gone
    EXPECT_EQ(sc->audioSourceIndex, 2);
    sc->PlayCheckpointSound();
    EXPECT_TRUE(sc->sfxSources[2]->isPlaying());

    sc->sfxSources.clear();  // no pool: nothing plays and nothing moves
    sc->PlayCheckpointSound();
    EXPECT_EQ(sc->audioSourceIndex, 3);
}

TEST_F(SoundControllerTest, StoredMuteFlagsAreAppliedAtCreationAndWrittenBack) {
    struct Case {
        int storedSfx;  // -1: not stored
        int storedMusic;
        float sfxDb, musicDb;
    };
    // Only a stored 1 means muted, which gives -80 dB; a missing flag gives 0 dB. The last row
    // stores 2 for the effects: that counts as not muted and is written back as 0.
    const Case cases[] = {{-1, -1, 0, 0}, {1, -1, -80, 0}, {-1, 1, 0, -80}, {1, 1, -80, -80}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        // Made before the new session so that each case starts with empty preferences in a folder
        // of its own.
        engine::test::TempDataFolder folder;
        NewSession();
        // Fetched after NewSession, because the store changes with the session, and filled before
        // MakeRig, because the rig applies the flags while it is being created.
        PreferencesStore& prefs = PreferencesStore::Current();
        if (c.storedSfx >= 0) prefs.SetInt("soundFxIsMuted", c.storedSfx);
        if (c.storedMusic >= 0) prefs.SetInt("musicIsMuted", c.storedMusic);
        SoundController* sc = MakeRig();
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(Parameter(sc, "SoundFxMuteVolume"), c.sfxDb) << c.storedSfx;
        EXPECT_EQ(Parameter(sc, "MusicMuteVolume"), c.musicDb) << c.storedMusic;
        // The default of -1 tells a missing key from a stored 0, so this also proves that a flag
        // nobody had stored is now written.
        EXPECT_EQ(prefs.GetInt("soundFxIsMuted", -1), c.sfxDb < 0 ? 1 : 0);
        EXPECT_EQ(prefs.GetInt("musicIsMuted", -1), c.musicDb < 0 ? 1 : 0);
        EXPECT_FALSE(prefs.Dirty());  // saved at once
        // A second store opened on the same folder sees only what reached the disk, not values
        // held in memory.
        PreferencesStore reread(folder.Path());
        EXPECT_EQ(reread.GetInt("soundFxIsMuted", -1), c.sfxDb < 0 ? 1 : 0);
    }
}

// Effects and music are switched at different times, so a mix-up between the two parameters or the
// two stored flags would show.
TEST_F(SoundControllerTest, MutingSetsTheParameterAndTheStoredFlag) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    sc->MuteSoundFx(true);
    EXPECT_EQ(Parameter(sc, "SoundFxMuteVolume"), -80);
    EXPECT_EQ(Parameter(sc, "MusicMuteVolume"), 0);
    EXPECT_TRUE(SoundController::GetSoundFxIsMutedFromOptions());
    EXPECT_FALSE(SoundController::GetMusicIsMutedFromOptions());
    sc->MuteMusic(true);
    sc->MuteSoundFx(false);
    EXPECT_EQ(Parameter(sc, "SoundFxMuteVolume"), 0);
    EXPECT_EQ(Parameter(sc, "MusicMuteVolume"), -80);
    EXPECT_FALSE(SoundController::GetSoundFxIsMutedFromOptions());
    EXPECT_TRUE(SoundController::GetMusicIsMutedFromOptions());
}

TEST_F(SoundControllerTest, MasterVolumeComesBackWithFocusAndEnginePitchIsSet) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    // Silenced by hand first, so that a volume brought back to 0 differs from one that was never
    // touched.
    sc->Mixer()->SetFloat("mainVol", -80);
    engine::Application::ReportFocus(false);
    EXPECT_EQ(Parameter(sc, "mainVol"), -80);  // losing focus changes nothing
    engine::Application::ReportFocus(true);
    EXPECT_EQ(Parameter(sc, "mainVol"), 0);

    // The pitch has to arrive in two places, the exposed mixer parameter and the engine group's
    // own pitch field.
    sc->SetEngineMixerGroupPitch(1.4f);
    EXPECT_FLOAT_EQ(Parameter(sc, "EnginePitch"), 1.4f);
    EXPECT_FLOAT_EQ(sc->EngineSoundMixer->pitch, 1.4f);
}

// The coin moves audioSourceIndex on to 8, so stopping the wind has to go by the remembered
// windIndex of 6. Stopping by the current index would leave the wind blowing, and the coin on slot
// 7 must keep playing.
TEST_F(SoundControllerTest, WindStopsOnTheSlotItStartedOn) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    sc->audioSourceIndex = 6;
    sc->PlayWindBlowingSound();
    EXPECT_EQ(sc->windIndex, 6);
    sc->PlayCoinSound();
    EXPECT_TRUE(sc->sfxSources[6]->isPlaying());
    sc->StopWindBlowingSound();
    EXPECT_FALSE(sc->sfxSources[6]->isPlaying());
    EXPECT_TRUE(sc->sfxSources[7]->isPlaying());
}

TEST_F(SoundControllerTest, CreatedSourcesAreRoutedQuietAndFadeWithDistance) {
    SoundController* sc = MakeRig();
    ASSERT_NE(sc, nullptr);
    engine::GameObject* car = engine::GameObject::Create("Car");
    // The last two arguments are looping and 3D. A looping source is set up but not started, so
    // the caller decides when it plays.
    engine::AudioSource* engineLoop = sc->CreateAudioSource(car, sc->CheckpointClip.Shared(), true, false);
    EXPECT_EQ(&engineLoop->gameObject(), car);
    EXPECT_TRUE(engineLoop->loop);
    EXPECT_FALSE(engineLoop->isPlaying());
    EXPECT_EQ(engineLoop->outputAudioMixerGroup.Get(), sc->SfxMixer.Get());
    EXPECT_EQ(engineLoop->spatialBlend, 0.0f);
    sc->SetAudioMixerGroupAsEngineSound(engineLoop);
    EXPECT_EQ(engineLoop->outputAudioMixerGroup.Get(), sc->EngineSoundMixer.Get());

    // With no object given, the source goes on the controller's own object.
    engine::AudioSource* own = sc->CreateAudioSource(nullptr, nullptr, false, true);
    EXPECT_EQ(&own->gameObject(), &sc->gameObject());
    EXPECT_EQ(own->spatialBlend, 1.0f);
    EXPECT_EQ(own->maxDistance, 500.0f);

    // Rendered: a 3D source halfway to its hearing limit sounds at half.
    sc->MuteMusic(true);  // the rig's menu music would mask the effect
    // In manual mode the test pulls the sound itself through Mix, so no audio device sets the
    // pace.
    engine::AudioSystem audio(*world, engine::AudioOutput::Manual);
    engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    // Plays one beep at the given distance along x and returns the loudest sample heard over eight
    // ticks, an eighth of a second.
    auto peakAt = [&](float distance) {
        engine::GameObject* speaker = engine::GameObject::Create("Speaker");
        speaker->transform().SetPosition(engine::Vector3(distance, 0, 0));
        engine::AudioSource* s = sc->CreateAudioSource(speaker, nullptr, false, true);
        s->PlayOneShot(sc->CountdownClips.at(0).Shared());
        float peak = 0;
        // Room for 750 stereo frames. With one tick of 1/64 s for each block, that makes 48000
        // frames for a second of game time.
        std::vector<float> out(750 * 2);
        for (int i = 0; i < 8; ++i) {
            world->Tick(1.0f / 64.0f);
            audio.Mixer()->Mix(out.data(), 750);
            for (float v : out) peak = std::max(peak, std::fabs(v));
        }
        // Removed so that its beep cannot leak into the next measurement.
        world->DestroyImmediate(speaker);
        return peak;
    };
    const float near = peakAt(0);
    // Stops here if the reference beep is silent or faint, since the ratios below divide by it.
    ASSERT_GT(near, 0.3f);
    // The fade is linear up to the 500 limit: 250 leaves 1 - 250/500 = 0.5 of the near peak, and
    // 500 leaves nothing.
    EXPECT_NEAR(peakAt(250) / near, 0.5f, 0.01f);
    EXPECT_NEAR(peakAt(500) / near, 0.0f, 0.001f);
}

TEST(SoundDataTest, EveryListedSoundFileDecodes) {
    app::GameSession session{test_support::TestSession{}};
    engine::AssetDatabase& assets = *session.Assets();
    for (const char* path : {"settings/audio/SoundClips", "settings/audio/MusicClips", "settings/audio/CarClips",
                             "settings/audio/ObjectClips"}) {
        std::string error;
        auto list = assets.Load<AudioClipListSO>(path, error);
        ASSERT_TRUE(list) << error;
        EXPECT_FALSE(list->clips.empty()) << path;
        const std::vector<std::string> errors = list->LoadAll();
        // Reported without stopping, so one run names each file that failed in the list.
        for (const std::string& e : errors) ADD_FAILURE() << path << ": " << e;
        for (const auto& entry : list->clips) {
            for (std::size_t i = 0; i < entry.files.size(); ++i) {
                // An entry can hold several files under one name, and the index picks one of them.
                auto clip = list->Get(entry.name, i);
                ASSERT_TRUE(clip) << entry.name;
                EXPECT_GT(clip->length(), 0.03f) << entry.files[i];
                EXPECT_LT(clip->length(), 60.0f) << entry.files[i];
            }
        }
        EXPECT_EQ(list->Get("NoSuchClip"), nullptr);
    }
}

}  // namespace
