/*
 * Drives FrameLoop with chosen frame lengths and checks which client callbacks run, how many fixed
 * steps fit in a frame and what the clock reads afterwards. Tick calls into a recording client,
 * which notes the phase order and the delta time seen inside a fixed step. The static Time
 * functions are expected to reflect the loop being ticked.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

struct RecordingClient final : FrameClient {
    std::vector<std::string> calls;
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    void BeginFrame() override { calls.push_back("begin"); }
    void FixedStep() override {
        ++fixedSteps;
        // Read during the step, because Time::DeltaTime gives the fixed step length here and the
        // scaled frame length once Tick has returned.
        fixedDeltas.push_back(Time::DeltaTime());
        calls.push_back("fixed");
    }
    void Update() override { calls.push_back("update"); }
    void LateUpdate() override { calls.push_back("late"); }
    void EndFrame() override { calls.push_back("end"); }
};

TEST(FrameLoopTest, PhasesRunInOrder) {
    RecordingClient client;
    FrameLoop loop(client);
    // 0.05 s holds two fixed steps of 0.02 s, and the 0.01 s left over is too short for a third.
    loop.Tick(0.05);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"begin", "fixed", "fixed", "update", "late", "end"}));
    EXPECT_EQ(loop.Clock().frameCount, 1);
}

struct StepCase {
    double frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedStepsPerFrame : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepsPerFrame, FollowScaledTime) {
    const StepCase c = GetParam();
    RecordingClient client;
    FrameLoop loop(client);
    loop.Clock().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) loop.Tick(c.frameSeconds);
    EXPECT_EQ(client.fixedSteps, c.expectedSteps);
    // The step length stays 0.02 s at any time scale; scaling changes how many steps run, not how
    // long they are.
    for (float d : client.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

// Expected steps are scaled seconds divided by 0.02: 60 frames of 1/60 s at scale 0.5 make 0.5 s,
// so 25 steps. In the capped case 16 steps take 0.32 s, and a 17th would need 0.34 s, more than
// 1/3 s.
INSTANTIATE_TEST_SUITE_P(Table, FixedStepsPerFrame,
                         ::testing::Values(StepCase{1.0 / 60, 60, 1, 50},  // 1 s at 60 fps
                                           StepCase{1.0 / 30, 30, 1, 50},  // 1 s at 30 fps
                                           StepCase{0.02, 10, 1, 10},      // one step a frame
                                           StepCase{0.1, 1, 1, 5},         // a slow frame catches up
                                           StepCase{1.0, 1, 1, 16},        // capped at 1/3 s
                                           StepCase{1.0 / 60, 60, 0.5f, 25}, StepCase{1.0 / 60, 60, 0, 0}));  // paused

TEST(FrameLoopTest, HeadlessFramesAddUpExactlyAndTimeScaleZeroStopsScaledTime) {
    RecordingClient client;
    FrameLoop loop(client);
    for (int i = 0; i < 120; ++i) loop.Tick(FrameLoop::HeadlessFrameSeconds);
    EXPECT_NEAR(Time::GameTime(), 2.0, 1e-9);
    Time::SetTimeScale(0);
    // These 60 frames add one second to unscaled time only, taking it from 2 to 3 while game time
    // stays at 2.
    for (int i = 0; i < 60; ++i) loop.Tick(FrameLoop::HeadlessFrameSeconds);
    EXPECT_NEAR(Time::GameTime(), 2.0, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 3.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
}

}  // namespace
}  // namespace engine
