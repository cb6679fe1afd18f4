// The scene-wired behaviours: timed lists, shared events and their listeners,
// the one-shot triggers and their revives, a sound held for the start, and a
// level that starts itself.
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HazardFixture.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "level_objects/ActivateObject.h"
#include "level_objects/EffectTrigger.h"
#include "level_objects/GameEvent.h"
#include "level_objects/GameEventListener.h"
#include "level_objects/PlayFXSound.h"
#include "level_objects/StartImmediately.h"
#include "level_objects/TimedWiredEvents.h"

namespace zonetest {
namespace {

class WiredTest : public HazardFixture {
protected:
    std::vector<engine::Subscription> keep;
};

TEST_F(WiredTest, TimedEventsFireAtTheSumsOfTheirDelaysOnePerFrame) {
    // The delays add up: 1, 2 and 0.5 give 1, 3 and 3.5 s. With three lists and only two delays
    // the third list is due together with the second, at 3 s, but waits for the next frame.
    struct Case {
        std::vector<float> delays;
        std::vector<double> due;  // seconds after enabling
        bool lastTwoTogether;     // the last two fire on consecutive frames
    } cases[] = {{{1, 2, 0.5f}, {1, 3, 3.5}, false}, {{1, 2}, {1, 3, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delays.size() << " delays");
        engine::GameObject* o = engine::GameObject::Create("Timeline");
        // Kept inactive during the set-up and for one whole frame, so that the time can only count
        // from the SetActive(true) below, where `start` is taken.
        o->SetActive(false);
        auto* timed = o->AddComponent<TimedWiredEvents>();
        timed->secondsBetweenEvents = c.delays;
        // Sized before the loop, because the listeners are attached to the lists in place.
        timed->wiredEvents.resize(3);
        std::vector<std::int64_t> fired;
        for (auto& list : timed->wiredEvents) {
            keep.push_back(list.AddListener([&fired] { fired.push_back(engine::Time::FrameCount()); }));
        }
        Frames(1);
        o->SetActive(true);
        const std::int64_t start = engine::Time::FrameCount();
        Frames(60 * 5);
        ASSERT_EQ(fired.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // in the frame in which the time since enabling passes the sum of the delays
            const double at = static_cast<double>(fired[i] - start) / 60.0;
            EXPECT_GE(at, c.due[i] - 1e-3) << i;
            // An event may be up to one frame late. The one that shares its due time gets two, as
            // it has to let the event before it go first.
            EXPECT_LE(at, c.due[i] + (c.lastTwoTogether && i == 2 ? 2 : 1) / 60.0 + 1e-3) << i;
        }
        // one a frame
        EXPECT_GT(fired[1], fired[0]);
        EXPECT_GT(fired[2], fired[1]);
        if (c.lastTwoTogether) {
            EXPECT_EQ(fired[2] - fired[1], 1);
        }
        // The listeners capture `fired`, which ends with this pass, so their handles are dropped
        // before it does.
        keep.clear();
        world.Destroy(o);
        Frames(1);
    }
}

TEST_F(WiredTest, TimedEventsWithoutTheirListsAreRefusedNamingTheObject) {
    engine::LogCapture log;
    auto* timed = engine::GameObject::Create("EmptyTimeline")->AddComponent<TimedWiredEvents>();
    // The refusal must name both the object and the empty field, so that the log alone leads to
    // the spot in the scene.
    Frames(2);
    EXPECT_FALSE(timed->Started());
    EXPECT_TRUE(log.Contains("EmptyTimeline"));
    EXPECT_TRUE(log.Contains("wiredEvents"));
}

TEST_F(WiredTest, AGameEventCallsItsListenersLastFirstAndOneThatThrowsOrLeavesSkipsNoOther) {
    auto event = std::make_shared<GameEvent>();
    std::vector<std::string> calls;
    std::vector<GameEventListener*> listeners;
    for (const char* name : {"A", "B", "C", "D"}) {
        engine::GameObject* o = engine::GameObject::Create(name);
        // A listener registers when it is enabled, so it stays inactive until its event is set.
        // Enabling them in the order A to D also fixes the calling order that is checked below.
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event.Set(event);
        listeners.push_back(l);
        o->SetActive(true);
    }
    ASSERT_EQ(event->ListenerCount(), 4);
    keep.push_back(listeners[0]->Response.AddListener([&] { calls.push_back("A"); }));
    keep.push_back(listeners[1]->Response.AddListener([&] {
        calls.push_back("B");
        // Raise must catch this and log it under the listener's name. A is called after B, so it
        // would be missing from `calls` if the exception got out.
        throw std::runtime_error("broken wire");
    }));
    keep.push_back(listeners[2]->Response.AddListener([&] {
        calls.push_back("C");
        // In a list walked from its end, removing C shifts only D, which has already been called,
        // so B and A are still reached.
        listeners[2]->gameObject().SetActive(false);  // unregisters itself
    }));
    keep.push_back(listeners[3]->Response.AddListener([&] { calls.push_back("D"); }));
    engine::LogCapture log;
    event->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"D", "C", "B", "A"}));
    EXPECT_TRUE(log.Contains("Error: B | broken wire"));
    // Only C has gone: B stays registered although it threw, and is called again by the second
    // Raise.
    EXPECT_EQ(event->ListenerCount(), 3);
    calls.clear();
    event->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"D", "B", "A"}));
    event->UnregisterListener(listeners[2]);  // absent: nothing happens
    EXPECT_EQ(event->ListenerCount(), 3);
}

TEST_F(WiredTest, AnEffectTriggerActsOnceUntilARevive) {
    auto* trigger = MakeZone<EffectTrigger>({0, 0, 0});
    engine::GameObject* effect = engine::GameObject::Create("Sparkles");
    effect->SetActive(false);
    trigger->Effects.emplace_back(effect);
    trigger->EventsOnTrigger.resize(1);
    trigger->EventsOnCheckpoint.resize(1);
    int fired = 0;
    int revived = 0;
    keep.push_back(trigger->EventsOnTrigger[0].AddListener([&] { ++fired; }));
    keep.push_back(trigger->EventsOnCheckpoint[0].AddListener([&] { ++revived; }));
    trigger->GiveForce = true;
    trigger->ForceDirectionTramsform = &trigger->transform();
    // 100 over a step of 0.02 s gives 2 m/s whatever the car's mass. The trigger is not rotated
    // and its own transform sets the direction, so the push shows up in x.
    trigger->ForceAmountIgnoreMasss = 100;  // 2 m/s over one physics step
    StandInCar car = Car(true, {-10, 0, 0});
    // Each pass starts from rest, so the velocity read is what the trigger gave. Four frames span
    // about three physics steps, and a push repeated on each would read about 6 m/s. Taking the
    // car out again makes the next pass a new entry.
    auto pass = [&] {
        car.body->SetVelocity(engine::Vector3::zero());
        Teleport(car, 0);
        Frames(4);
        const float gained = car.body->Velocity().x;
        Teleport(car, -10);
        Frames(4);
        return gained;
    };
    EXPECT_NEAR(pass(), 2.0f, 0.01f);
    // With no revive in between, the second entry neither pushes nor fires.
    EXPECT_NEAR(pass(), 0.0f, 0.01f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(effect->ActiveSelf());
    level->OnCheckpointActivated();
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(effect->ActiveSelf());  // effects stay as they are
    EXPECT_NEAR(pass(), 2.0f, 0.01f);
    EXPECT_EQ(fired, 2);
    // A trigger called by wiring with no car behind it pushes nothing.
    level->OnCheckpointActivated();
    // The revive above has made the trigger ready again, so its events fire a third time even
    // though there is no car.
    trigger->Trigger(nullptr);
    EXPECT_EQ(fired, 3);
}

TEST_F(WiredTest, ActivateObjectShowsItsObjectAndARevivePutsItBackUnlessIgnored) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoreCheckpoint" : "revived");
        auto* zone = MakeZone<ActivateObject>({0, 0, 0});
        engine::GameObject* bridge = engine::GameObject::Create("Bridge");
        bridge->transform().SetPosition({5, 1, 0});
        zone->activeObject = bridge;
        zone->ignoreCheckpoint = ignore;
        StandInCar car = Car(true, {-10, 0, 0});
        Frames(1);
        // The bridge was created active; the zone hides it in its first frame, before anyone has
        // entered.
        EXPECT_FALSE(bridge->ActiveSelf());
        Teleport(car, 0);
        Frames(3);
        EXPECT_TRUE(bridge->ActiveSelf());
        // Moved away from its start, so that a revive has to restore the place as well as the
        // hidden state.
        bridge->transform().SetPosition({9, -3, 0});
        level->OnCheckpointActivated();
        // With ignoreCheckpoint the bridge stays shown after the revive; without it the bridge is
        // hidden again and back at x 5.
        EXPECT_EQ(bridge->ActiveSelf(), ignore);
        if (!ignore) {
            EXPECT_NEAR(bridge->transform().Position().x, 5, 1e-4f);
        }
        world.Destroy(&zone->gameObject());
        world.Destroy(&car.car->gameObject());
        world.Destroy(bridge);
        Frames(1);
    }
}

TEST_F(WiredTest, ASoundEnteredDuringTheCountdownPlaysWhenTheRunStartsAndNeverAgain) {
    level->gameState = GameState::NotStarted;
    auto* zone = MakeZone<PlayFXSound>({0, 0, 0});
    zone->effectType = PlayFXSound::SoundFX::Electricity;
    StandInCar car = Car(true, {-10, 0, 0});
    Frames(1);
    Teleport(car, 0);
    Frames(3);
    EXPECT_EQ(zone->TimesPlayed(), 0);
    EXPECT_TRUE(zone->delayed);
    // The state is changed before the event is raised, so a listener that asks for it already
    // finds the run going.
    level->gameState = GameState::Running;
    level->OnGameStarted();
    EXPECT_EQ(zone->TimesPlayed(), 1);
    Teleport(car, -10);
    Frames(3);
    Teleport(car, 0);
    Frames(3);
    // Neither a second entry nor a second start signal may play the sound again, so the count
    // stays at 1.
    level->OnGameStarted();
    EXPECT_EQ(zone->TimesPlayed(), 1);
}

/// Notes the level's state when its frame's updates are over.
class StateProbe : public engine::Behaviour {
public:
    std::vector<GameState> seen;

protected:
    // Runs after the frame's updates, so a run started from an Update would already be seen here
    // as Running.
    void LateUpdate() override { seen.push_back(LevelController::Instance->GetGameState()); }
};

TEST_F(WiredTest, StartImmediatelyStartsTheRunAtTheEndOfTheFirstFrame) {
    level->gameState = GameState::NotStarted;
    int started = 0;
    keep.push_back(level->OnGameStarted.Add([&] { ++started; }));
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<StateProbe>();
    engine::GameObject::Create("Starter")->AddComponent<StartImmediately>();
    Frames(1);
    ASSERT_EQ(probe->seen.size(), 1u);
    // The probe still sees NotStarted, yet the state is Running once the frame is over, so the
    // start falls between LateUpdate and the end of that frame.
    EXPECT_EQ(probe->seen[0], GameState::NotStarted);
    EXPECT_EQ(level->GetGameState(), GameState::Running);
    // Two more frames show that the start is not repeated.
    Frames(2);
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace zonetest
