// The levels' platforms and trains are heard: their scenes name the
// synthesised clips, which load with the scene (a clip that is missing or of
// the wrong kind refuses the scene, naming object and field), and in a run
// their sounds reach the mixer's voices, pulled by hand as a device would.
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/TrainSoundController.h"
#include "support/StartedGame.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

constexpr int kLiftLevel = 1;       // a lift beside the road, 40 m from the start, moving from the load on
constexpr int kTrainRaceLevel = 9;  // a train racing the car on rails behind the road
constexpr int kMixFrames = 800;     // output frames in one 1/60 s game frame at 48 kHz

class LevelSounds : public ::testing::Test, protected test_support::StartedGame {
protected:
    LevelSounds() : StartedGame(true, false, engine::AudioOutput::Manual) { level = LevelController::Instance; }

    void Load(int gon) {
        GameManager::Instance->LoadLevel(gon);
        for (int i = 0; i < 180 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Play(1);
        ASSERT_TRUE(level->PlayerCar) << "level " << gon;
    }
    /// Game frames, each followed by the output it lasts, as the device would pull it.
    void Play(int frames) {
        std::vector<float> out(kMixFrames * 2);
        for (int i = 0; i < frames; ++i) {
            world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
            session->Audio()->Mixer()->Mix(out.data(), kMixFrames);
        }
    }
    /// The playback holds a mixer voice that is sounding.
    bool Voiced(const engine::AudioSource::Playback& p) const {
        return p.serial != 0 && p.voice >= 0 && session->Audio()->Mixer()->VoiceActive(p.voice);
    }
    /// The one-shots of `clip` on the source that hold a sounding voice.
    int VoicedOneShots(const engine::AudioSource& source, const engine::AudioClip* clip) const {
        int n = 0;
        for (const auto& p : source.OneShots()) n += p.clip.get() == clip && Voiced(p) ? 1 : 0;
        return n;
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        level->LevelTransform()->GetComponentsInChildren(found, true);
        return found;
    }
    static float DistanceToListener(const engine::AudioSource& s) {
        const engine::AudioListener* listener = engine::AudioListener::Main();
        return listener ? engine::Vector3::Distance(s.transform().Position(), listener->transform().Position()) : -1;
    }

    LevelController* level = nullptr;
};

TEST_F(LevelSounds, ThePlatformsOfTheLevelsHaveTheirClips) {
    struct Case {
        int gon;
        int platforms;
        int withStartAndEnd;  ///< the spinners turn for ever: only their moving loop
    } cases[] = {{1, 1, 1}, {5, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gon);
        Load(c.gon);
        const std::vector<MovingPlatform*> platforms = All<MovingPlatform>();
        ASSERT_EQ(static_cast<int>(platforms.size()), c.platforms);
        int withStartAndEnd = 0;
        for (const MovingPlatform* p : platforms) {
            SCOPED_TRACE(p->gameObject().Name());
            ASSERT_TRUE(p->MovingClip);
            EXPECT_EQ(p->MovingClip.Path(), "audio/objects/PlatformMoving.wav");
            EXPECT_GT(p->MovingClip->length(), 0.5f);
            if (!p->StartClip) continue;
            ++withStartAndEnd;
            EXPECT_EQ(p->StartClip.Path(), "audio/objects/PlatformStart.wav");
            ASSERT_TRUE(p->EndClip);
            EXPECT_EQ(p->EndClip.Path(), "audio/objects/PlatformEnd.wav");
            EXPECT_GT(p->StartClip->length(), 0.05f);
        }
        EXPECT_EQ(withStartAndEnd, c.withStartAndEnd);
    }
}

TEST_F(LevelSounds, ALiftThatStartsSoundsItsStartThenKeepsItsMovingLoop) {
    Load(kLiftLevel);
    MovingPlatform* lift = nullptr;
    for (MovingPlatform* p : All<MovingPlatform>()) lift = p->StartClip ? p : lift;
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(lift->clipSource && lift->loopSource);
    const engine::AudioSource& once = *lift->clipSource.Get();
    const engine::AudioSource& loop = *lift->loopSource.Get();
    ASSERT_TRUE(lift->isAnimating) << "it moves from the load on";
    // The start sound of the load is over by now; the loop sounds on.
    Play(static_cast<int>(lift->StartClip->length() * 60) + 5);
    EXPECT_EQ(VoicedOneShots(once, lift->StartClip.Get()), 0);
    EXPECT_TRUE(Voiced(loop.MainPlayback()));

    // Started again, as a revive starts it: its start sound plays once more.
    lift->ResetToStart();
    Play(1);

    // The start sound and the moving loop together, both on mixer voices.
    EXPECT_EQ(VoicedOneShots(once, lift->StartClip.Get()), 1);
    EXPECT_EQ(loop.MainPlayback().clip.get(), lift->MovingClip.Get());
    EXPECT_TRUE(loop.loop);
    EXPECT_TRUE(Voiced(loop.MainPlayback()));
    // Heard from where the run starts: the lift stands well inside its hearing distance.
    EXPECT_LT(DistanceToListener(loop), lift->MaxDistance);
    EXPECT_GT(engine::AudioSystem::GainOf(loop, 1), 0.0f);

    // Once the start sound is over, the loop goes on alone, past its own length; the lift never ends a travel.
    Play(static_cast<int>((lift->StartClip->length() + lift->MovingClip->length()) * 60) + 30);
    EXPECT_EQ(VoicedOneShots(once, lift->StartClip.Get()), 0);
    EXPECT_EQ(VoicedOneShots(once, lift->EndClip.Get()), 0);
    EXPECT_TRUE(Voiced(loop.MainPlayback()));
    EXPECT_TRUE(lift->isAnimating);
}

TEST_F(LevelSounds, ARacingTrainIsHeardBesideTheCarOnceItRuns) {
    Load(kTrainRaceLevel);
    const std::vector<TrainSoundController*> trains = All<TrainSoundController>();
    ASSERT_EQ(trains.size(), 1u);
    TrainSoundController& train = *trains[0];
    ASSERT_EQ(train.TrainSources.size(), 1u);
    const engine::AudioSource& running = *train.TrainSources[0].Get();
    ASSERT_TRUE(running.clip);
    EXPECT_EQ(running.clip.Path(), "audio/objects/TrainRunning.wav");
    EXPECT_EQ(running.outputAudioMixerGroup.Path(), "settings/audio/groups/Sfx") << "muted with the sound effects";
    ASSERT_TRUE(train.HornClip);
    EXPECT_EQ(train.HornClip.Path(), "audio/objects/TrainHorn.wav");

    // Standing through the countdown: the horn has sounded, the running loop is silent.
    EXPECT_GE(train.HornsPlayed(), 1);
    EXPECT_FALSE(running.isPlaying());

    InputController::SetHeldByScript(true);
    InputController::SetGasInput(true);
    for (int i = 0; i < 60 * 10 && level->gameState != GameState::Running; ++i) Play(1);
    ASSERT_EQ(level->gameState, GameState::Running);
    Play(120);
    InputController::SetGasInput(false);
    InputController::SetHeldByScript(false);

    EXPECT_TRUE(running.isPlaying());
    EXPECT_TRUE(running.loop);
    EXPECT_TRUE(Voiced(running.MainPlayback()));
    const float apart = engine::Vector3::Distance(running.transform().Position(), level->PlayerCar->Position());
    EXPECT_LT(apart, 60.0f) << "the train runs beside the car";
    EXPECT_LT(DistanceToListener(running), running.maxDistance);
    EXPECT_GT(engine::AudioSystem::GainOf(running, 1), 0.0f);
}

TEST_F(LevelSounds, AMissingClipOrOneOfAnotherKindRefusesTheSceneNamingObjectAndField) {
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"({"StartClip": "audio/objects/PlatformStart.wav", "MovingClip": "audio/objects/PlatformMoving.wav"})",
         nullptr},
        {R"({"StartClip": "audio/objects/NoSuchClip.wav"})",
         R"(object 2 "Lift", component "MovingPlatform", field "StartClip": asset "audio/objects/NoSuchClip.wav" )"
         R"(did not load)"},
        {R"({"EndClips": ["audio/objects/PlatformEnd.wav", "materials/Metal"]})",
         R"(object 2 "Lift", component "MovingPlatform", field "EndClips"[1]: "materials/Metal" is a "Material" )"
         R"(asset, which this reference does not take)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string text = R"({"objects": [{"id": 1, "name": "Deck"},
            {"id": 2, "name": "Lift", "components": [{"id": 3, "type": "MovingPlatform", "fields": )" +
                                 std::string(c.fields) + "}]}]}";
        engine::LoadContext context("scenes/Rides.json", assets);
        auto document = engine::SceneDocument::Parse(nlohmann::json::parse(text), context);
        ASSERT_TRUE(document) << context.JoinedErrors();
        std::vector<engine::GameObject*> roots;
        const engine::Scene scene = world->CreateScene("Rides", -1, engine::SceneRole::Normal);
        const bool built = document->Build(*world, scene, context, roots);
        EXPECT_EQ(built, c.error == nullptr) << context.JoinedErrors();
        if (c.error) {
            EXPECT_NE(context.JoinedErrors().find(c.error), std::string::npos) << context.JoinedErrors();
        } else {
            const MovingPlatform* platform = nullptr;
            for (const engine::GameObject* root : roots)
                platform = platform ? platform : root->GetComponent<MovingPlatform>();
            ASSERT_NE(platform, nullptr);
            EXPECT_TRUE(platform->StartClip && platform->MovingClip);
        }
        for (engine::GameObject* root : roots) world->DestroyImmediate(root);
        world->RemoveScene(scene);
    }
}

}  // namespace
