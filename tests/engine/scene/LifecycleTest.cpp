/*
 * Checks the order in which the world calls behaviours, from Awake to OnDestroy. Recorder logs a
 * line for each call it gets, and Take returns the lines gathered so far and empties the log, so
 * each comparison covers just the steps since the previous one. Awake and OnEnable come as soon as
 * a component is added to an active object; Start waits for a frame. Frames of zero length run
 * Update without a fixed step, which keeps FixedUpdate out of the expected lines.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Waits.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public WorldTest {};

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"A:Awake", "A:OnEnable"}));

    Frames(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(Take(), (Lines{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A:OnDisable", "A:OnEnable"}));  // no second Awake or Start

    world.Destroy(go);
    EXPECT_TRUE(Take().empty());  // deferred to the end of the frame
    Frames(1, 0.0);
    // The doomed object still gets its Update and LateUpdate in this frame, and the closing calls
    // come after them.
    EXPECT_EQ(Take(), (Lines{"A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivatedAndDisabledBehaviourStartsWhenEnabled) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    // Must come before the recorder is added, or the child would be active and wake at once.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"C:Awake", "C:OnEnable"}));

    auto* r = child->GetComponent<Recorder>();
    // Disabled after waking but before any frame, so OnDisable is logged though Start has not yet
    // run.
    r->SetEnabled(false);
    Frames(1, 0.0);
    EXPECT_EQ(Take(), (Lines{"C:OnDisable"}));  // Start waits for an enabled behaviour
    r->SetEnabled(true);
    Frames(1, 0.0);
    EXPECT_EQ(Take(), (Lines{"C:OnEnable", "C:Start", "C:Update", "C:LateUpdate"}));
}

TEST_F(LifecycleTest, FirstFrameComesBeforeFirstUpdateForObjectsMadeDuringAFrame) {
    struct Spawner final : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Made in the middle of a frame: it wakes at once, but its Start, Update and
            // LateUpdate wait for the next frame.
            GameObject::Create("Late")->AddComponent<Recorder>();
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    Frames(1, 0.0);
    EXPECT_EQ(Take(), (Lines{"Late:Awake", "Late:OnEnable"}));
    Frames(1, 0.0);
    EXPECT_EQ(Take(), (Lines{"Late:Start", "Late:Update", "Late:LateUpdate"}));
}

// A row of the table: so many frames of this length must give this many fixed updates. With a step
// of 0.02 s, frames of 0.05 s hold 2.5 steps, and the remainder carries over: four frames give 10,
// not 8. One frame of 0.5 s would hold 25, but gives 16, because the time taken from a single
// frame is capped.
struct FixedCase {
    double frameSeconds;
    int frames;
    int fixedUpdates;
};

class FixedStepDispatch : public WorldTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepDispatch, FixedUpdatesFollowTheFrameTime) {
    const FixedCase c = GetParam();
    auto* r = GameObject::Create("F")->AddComponent<Recorder>();
    Frames(c.frames, c.frameSeconds);
    EXPECT_EQ(r->fixedUpdates, c.fixedUpdates);
    // Update runs once a frame whatever its length, even at zero seconds.
    EXPECT_EQ(r->updates, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepDispatch,
                         ::testing::Values(FixedCase{1.0 / 60, 60, 50}, FixedCase{0.02, 7, 7}, FixedCase{0.05, 4, 10},
                                           FixedCase{0.5, 1, 16}, FixedCase{0.0, 5, 0}));

TEST_F(LifecycleTest, BehavioursWithoutPerFrameCallsLeaveTheLists) {
    struct Quiet final : Behaviour {};
    GameObject::Create("Q")->AddComponent<Quiet>();
    GameObject::Create("R")->AddComponent<Recorder>();
    Frames(2, 0.02);
    // Quiet overrides nothing, so after two frames the recorder alone is left in both lists asked
    // about.
    EXPECT_EQ(world.DispatchCount(1), 1u);
    EXPECT_EQ(world.DispatchCount(0), 1u);
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    struct Counter final : Behaviour {
        int ticks = 0;
        Routine Count() {
            for (;;) {
                ++ticks;
                co_await WaitForNextFrame{};
            }
        }
    };
    GameObject* go = GameObject::Create("R");
    auto* c = go->AddComponent<Counter>();
    RoutineHandle h = c->StartRoutine(c->Count());
    c->SetEnabled(false);
    Frames(3);
    // One tick from the start, which runs up to the first wait, and one from each of three frames,
    // with the behaviour disabled throughout.
    EXPECT_EQ(c->ticks, 4);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(c->ticks, 4);

    LogCapture capture;
    EXPECT_FALSE(c->StartRoutine(c->Count()).IsRunning());  // refused while inactive
    EXPECT_TRUE(capture.Contains("inactive", LogLevel::Warning));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledBehaviours) {
    struct PauseListener final : Behaviour {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto* l = GameObject::Create("L")->AddComponent<PauseListener>();
    // The listener is told within this call; no frame runs before the check.
    Application::ReportPause(true);
    Application::ReportPause(false);
    EXPECT_EQ(l->seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine::test
