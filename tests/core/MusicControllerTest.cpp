/*
 * Runs a MusicController inside a real game session and checks which clip its source plays and
 * what volume reaches the mixer. Make adds a controller, Frames ticks the world so that Start and
 * track changes happen, and Playing and MusicVol read the outcome back. Playing tells clips apart
 * by pointer, so the fixture's menu and tracks must be the same objects that the controller holds.
 * Tests that need a new controller per case call NewSession and clear tracks first, because Make
 * appends to that shared list.
 */
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "support/TestSession.h"

namespace {

constexpr float kFrame = 1.0f / 20.0f;
constexpr float kTrackSeconds = 0.25f;

std::shared_ptr<engine::AudioClip> Track(float value, float seconds = kTrackSeconds) {
    std::string error;
    auto clip = engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(seconds * 8000), value), 1,
                                               8000, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

/// A music controller with the game's mixer and short tracks of its own.
class MusicControllerTest : public ::testing::Test {
protected:
    MusicControllerTest() {
        std::string error;
        mixer = assets->Load<engine::AudioMixer>("settings/audio/Mixer", error);
        EXPECT_TRUE(mixer) << error;
        musicGroup = assets->Load<engine::AudioMixerGroup>("settings/audio/groups/Music", error);
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    }
    /// A fresh start of the game, the mixer and tracks kept.
    void NewSession() {
        // The old session is torn down before its successor is built; plain assignment would
        // construct the new one while the old still lives. The raw world and assets pointers come
        // from the session, so they are fetched again. The LevelController made in the constructor
        // is not recreated here.
        session.reset();
        session = std::make_unique<app::GameSession>(Session());
        world = &session->World();
        assets = session->Assets();
    }
    static test_support::TestSession Session() { return {.seed = 11}; }

    /// Made now; its first frame (Start) is the next Tick.
    MusicController* Make(int trackCount) {
        auto* mc = engine::GameObject::Create("Music")->AddComponent<MusicController>();
        mc->MusicMixer.Set(musicGroup);
        mc->source->outputAudioMixerGroup = mc->MusicMixer;
        mc->MenuTrack.Set(menu);
        for (int i = 0; i < trackCount; ++i) {
            // The same shared clip goes into both lists, which lets Playing turn a clip back into
            // its index. If tracks were not empty beforehand, the indices would no longer match
            // the controller's.
            tracks.push_back(Track(0.1f * static_cast<float>(i + 1)));
            mc->Tracks.emplace_back(tracks.back());
        }
        return mc;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(kFrame);
    }
    /// Which game track the source plays: its index, -1 for the menu track, -2 for nothing.
    int Playing(MusicController* mc) const {
        const auto& clip = mc->source->MainPlayback().clip;
        if (!clip) return -2;
        if (clip == menu) return -1;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (clip == tracks[i]) return static_cast<int>(i);
        }
        // Marks a clip that is neither the menu track nor in tracks, so a mismatch in the fixture
        // does not pass for silence.
        return -3;
    }
    float MusicVol() const {
        float db = 999;
        EXPECT_TRUE(mixer->GetFloat("musicVol", db));
        return db;
    }

    // Declared before session, so the temporary folder exists before the game starts and is
    // destroyed after it has ended.
    engine::test::TempDataFolder data;
    std::unique_ptr<app::GameSession> session = std::make_unique<app::GameSession>(Session());
    engine::World* world = &session->World();
    engine::AssetDatabase* assets = session->Assets();
    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<engine::AudioMixerGroup> musicGroup;
    std::shared_ptr<engine::AudioClip> menu = Track(0.9f);
    std::vector<std::shared_ptr<engine::AudioClip>> tracks;
};

// A previous index outside the list, such as -1 or 7 of 3, rules nothing out. One inside it is
// excluded unless it is the sole track, and an empty list gives -1.
TEST_F(MusicControllerTest, ShuffleTable) {
    struct Case {
        int previous;
        int count;
        std::set<int> allowed;  // each of them must come up
    };
    const Case cases[] = {
        {0, 0, {-1}},   {-1, 0, {-1}},  {0, 1, {0}},       {3, 1, {0}},        {0, 2, {1}},       {1, 2, {0}},
        {0, 3, {1, 2}}, {2, 3, {0, 1}}, {1, 4, {0, 2, 3}}, {-1, 3, {0, 1, 2}}, {7, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most three allowed indices, 200 draws make it practically certain that each
        // turns up, so the set comparison below can demand them all.
        for (int i = 0; i < 200; ++i) {
            const int next = MusicController::NextShuffleTrack(c.previous, c.count);
            EXPECT_TRUE(c.allowed.count(next)) << next << " after " << c.previous << " of " << c.count;
            seen.insert(next);
        }
        EXPECT_EQ(seen, c.allowed) << "after " << c.previous << " of " << c.count;
    }
}

TEST_F(MusicControllerTest, GameTracksStartAtZeroAndNeverRepeat) {
    for (int count : {1, 2, 3, 4}) {
        NewSession();
        tracks.clear();
        MusicController* mc = Make(count);
        Frames(1);
        EXPECT_EQ(Playing(mc), -1) << "menu music first";
        mc->PlayGameMusic();
        std::vector<int> order = {Playing(mc)};
        // The serial changes with each playback, while the clip need not: with one track, index 0
        // follows index 0 and the serial alone shows the new start.
        std::uint32_t serial = mc->source->MainPlayback().serial;
        // Twenty-four tracks of five frames need roughly 120 ticks; the limit of 400 ends the loop
        // if the music gets stuck.
        for (int frame = 0; frame < 400 && order.size() < 24; ++frame) {
            Frames(1);
            const int now = Playing(mc);
            ASSERT_GE(now, 0) << "music stopped with " << count << " tracks";
            if (mc->source->MainPlayback().serial == serial) continue;
            serial = mc->source->MainPlayback().serial;  // a track just began
            order.push_back(now);
        }
        ASSERT_EQ(order.size(), 24u) << "the tracks keep changing with " << count;
        EXPECT_EQ(order.front(), 0) << count;
        std::set<int> heard(order.begin(), order.end());
        EXPECT_EQ(static_cast<int>(heard.size()), count) << "every track comes up";
        for (std::size_t i = 1; i < order.size() && count > 1; ++i) {
            EXPECT_NE(order[i], order[i - 1]) << "track " << i << " of " << count;
        }
    }
}

TEST_F(MusicControllerTest, NoTracksMeansNoGameMusic) {
    MusicController* mc = Make(0);
    Frames(1);
    // With an empty list this leaves the source without a clip instead of falling back to the menu
    // track. The later menu switch takes effect at once, with no tick in between.
    mc->PlayGameMusic();
    Frames(3);
    EXPECT_EQ(Playing(mc), -2);
    mc->OnMainMenuSwitch();
    EXPECT_EQ(Playing(mc), -1);
}

TEST_F(MusicControllerTest, PausedGameStillChangesTrackOnTime) {
    MusicController* mc = Make(3);
    Frames(1);
    mc->PlayGameMusic();
    engine::Time::SetTimeScale(0);
    // Five frames of 0.05 s fill the track and a sixth goes past its end. That makes 0.3 s, still
    // short of the 0.5 s where a second change could bring track 0 back.
    Frames(static_cast<int>(kTrackSeconds / kFrame) + 1);
    EXPECT_NE(Playing(mc), 0);
    EXPECT_GE(Playing(mc), 0);
}

TEST_F(MusicControllerTest, RepeatedRequestsDoNotRestartTheMusic) {
    struct Case {
        const char* name;
        bool gameFirst;
        void (*request)(MusicController&);
        int expected;  // -1 menu, 0.. a game track
        bool restarted;
    };
    const Case cases[] = {
        {"menu switch over menu", false, [](MusicController& m) { m.OnMainMenuSwitch(); }, -1, false},
        {"forced menu over menu", false, [](MusicController& m) { m.PlayMenuMusic(true); }, -1, true},
        {"level load over game", true, [](MusicController&) { LevelController::Instance->OnLevelLoaded.Invoke(); }, 0,
         false},
        {"level load over menu", false, [](MusicController&) { LevelController::Instance->OnLevelLoaded.Invoke(); }, 0,
         true},
        {"menu switch over game", true, [](MusicController& m) { m.OnMainMenuSwitch(); }, -1, true},
    };
    for (const Case& c : cases) {
        NewSession();
        // NewSession discarded the LevelController from the fixture's constructor, and the level
        // load cases reach their event through its Instance.
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        tracks.clear();
        MusicController* mc = Make(2);
        mc->Tracks[0].Set(Track(0.1f, 2.0f));  // long enough to outlast the test
        tracks[0] = mc->Tracks[0].Shared();
        mc->MenuTrack.Set(menu = Track(0.9f, 2.0f));
        Frames(1);
        if (c.gameFirst) mc->PlayGameMusic();
        Frames(2);
        // The clip alone cannot show a restart: the forced menu request ends at -1 whether or not
        // the music began again, but the serial differs.
        const std::uint32_t before = mc->source->MainPlayback().serial;
        c.request(*mc);
        Frames(1);
        EXPECT_EQ(Playing(mc), c.expected) << c.name;
        EXPECT_EQ(mc->source->MainPlayback().serial != before, c.restarted) << c.name;
    }
}

TEST_F(MusicControllerTest, FirstStartPlaysGameMusicThroughMenuEvents) {
    engine::GameObject::Create("Data")->AddComponent<LocalDataManager>();
    ASSERT_TRUE(LocalDataManager::Instance->IsFirstStart());
    MusicController* mc = Make(2);
    Frames(1);
    // While the first-start flag is set, the first frame begins game track 0 instead of the menu,
    // and neither the menu switch nor the unforced request replaces it. Clearing the flag lets the
    // same switch work.
    EXPECT_EQ(Playing(mc), 0);
    mc->OnMainMenuSwitch();
    mc->PlayMenuMusic(false);
    EXPECT_EQ(Playing(mc), 0);
    LocalDataManager::Instance->SetIsFirstStart(false);
    mc->OnMainMenuSwitch();
    EXPECT_EQ(Playing(mc), -1);
}

TEST_F(MusicControllerTest, VolumeMapsOntoTheMusicParameter) {
    MusicController* mc = Make(2);
    // Set before Start, which overwrites it; if it survived, 0.3 would read as -56 dB.
    mc->SetVolume(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(MusicVol(), 0) << "the first frame sets full volume";
    // The expected values follow a straight line, -80 + 80 * volume, with the volume held to 0..1:
    // 0.8 gives -16, while -0.5 counts as 0 and 3 counts as 1.
    const struct {
        float volume;
        float db;
    } cases[] = {{0, -80}, {0.5f, -40}, {0.8f, -16}, {1, 0}, {-0.5f, -80}, {3, 0}};
    for (const auto& c : cases) {
        mc->SetVolume(c.volume);
        EXPECT_FLOAT_EQ(MusicVol(), c.db) << c.volume;
    }
    mc->Mute();
    EXPECT_FLOAT_EQ(MusicVol(), -80);
    mc->SetGameVolume();
    EXPECT_FLOAT_EQ(MusicVol(), -16);
    mc->SetFullVolume();
    EXPECT_FLOAT_EQ(MusicVol(), 0);
}

TEST_F(MusicControllerTest, SlowMotionRaisesTheMusicOnlyWhileALevelRuns) {
    engine::GameObject::Create("Data")->AddComponent<LocalDataManager>();
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    MusicController* mc = Make(2);
    Frames(1);
    struct Case {
        GameState state;
        float timeScale;
        float db;  // -60 is the volume set before: unchanged
    };
    // The bound is 0.9: a scale of 0.89 raises the music to full, while 0.9 itself counts as
    // normal speed and gives -16 dB. Outside Running the volume is left alone.
    const Case cases[] = {
        {GameState::Running, 0.5f, 0},    {GameState::Running, 1.0f, -16}, {GameState::Running, 0.89f, 0},
        {GameState::Running, 0.9f, -16},  {GameState::Running, 0.0f, 0},   {GameState::NotStarted, 0.5f, -60},
        {GameState::GameOver, 0.5f, -60}, {GameState::Null, 1.0f, -60},
    };
    for (const Case& c : cases) {
        // A volume of 0.25 maps to -80 + 20 = -60 dB, which neither running outcome produces, so
        // an untouched volume is recognisable.
        mc->SetVolume(0.25f);
        LevelController::Instance->gameState = c.state;
        gm->SetTimeScale(c.timeScale);
        EXPECT_FLOAT_EQ(MusicVol(), c.db) << static_cast<int>(c.state) << " at time scale " << c.timeScale;
    }
}

TEST_F(MusicControllerTest, AuthoredRigPlaysTheMenuTrackAndDecodesGameTracksWhenNeeded) {
    std::string error;
    auto rig = assets->Load<engine::Template>("templates/audio/SoundRig", error);
    ASSERT_TRUE(rig) << error;
    world->Instantiate(*rig);
    MusicController* mc = MusicController::Instance;
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(mc->Tracks.size(), 3u);
    EXPECT_FALSE(mc->Tracks[1]) << "not decoded before it plays";
    Frames(1);
    ASSERT_TRUE(mc->MenuTrack);
    EXPECT_EQ(mc->source->MainPlayback().clip, mc->MenuTrack.Shared());
    EXPECT_GT(mc->MenuTrack->length(), 20.0f);
    EXPECT_EQ(mc->source->outputAudioMixerGroup.Get(), mc->MusicMixer.Get());
    mc->PlayGameMusic();
    ASSERT_TRUE(mc->Tracks[0]);
    EXPECT_EQ(mc->source->MainPlayback().clip, mc->Tracks[0].Shared());
    EXPECT_FALSE(mc->source->loop);
    // The next tracks are read with the first: a track ending in a running level reads no file.
    EXPECT_TRUE(mc->Tracks[1] && mc->Tracks[2]);
}

}  // namespace
