/*
 * Drives a frame loop whose client does nothing and checks when coroutines run, wait, stop and
 * fail. A test starts a routine under an owner number, ticks the loop, then compares what the
 * routine left behind, often stamped with the frame count. The count goes up only after a tick's
 * routines have resumed, so code resumed by the first tick still reads 0. The routines are lambdas
 * held in named locals: a coroutine refers to its closure's captures without copying them, so the
 * closure must outlive the last resume.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"

namespace engine {
namespace {

struct NullClient final : FrameClient {
    void BeginFrame() override {}
    void FixedStep() override {}
    void Update() override {}
    void LateUpdate() override {}
    void EndFrame() override {}
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before the loop, which is built from it; the scheduler reference is in turn bound
    // to the finished loop.
    NullClient client;
    FrameLoop loop{client};
    RoutineScheduler& routines = loop.Routines();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(FrameLoop::HeadlessFrameSeconds);
    }
    std::int64_t Frame() const { return loop.Clock().frameCount; }
    std::string At(const std::string& what) { return what + "@" + std::to_string(Frame()); }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndResumesNextFrame) {
    auto r = [&]() -> Routine {
        log.push_back(At("start"));
        co_await WaitForNextFrame{};
        log.push_back(At("after"));
    };
    RoutineHandle h = routines.Start(r(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);  // started between frames: the next frame resumes it
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "after@0"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{0.5f};
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        realDone = true;
    };
    routines.Start(scaled(), 1);
    routines.Start(real(), 1);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    // At 1/60 s a frame, 29 frames give about 0.483 s of scaled time, short of the 0.5 s wait, and
    // two more give 0.517 s. The 60 frames at scale zero count for nothing.
    Frames(29);
    EXPECT_FALSE(scaledDone);
    Frames(2);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitsResumeInTheirPhase) {
    std::vector<std::string> phases;
    auto r = [&]() -> Routine {
        // The first tick is too short to fill a fixed step, so the step that resumes this falls in
        // the second tick, where the frame count is 1.
        co_await WaitForFixedUpdate{};
        phases.push_back(Time::InFixedTimeStep() ? "fixed" : "not fixed");
        co_await WaitForEndOfFrame{};
        phases.push_back("end of frame " + std::to_string(Frame()));
        co_await WaitUntil{[&] { return Frame() >= 5; }};
        phases.push_back("until " + std::to_string(Frame()));
        int polls = 0;
        // The first poll comes in the frame after the wait begins. Polls in frames 6, 7 and 8
        // bring the counter to 1, 2 and 3, and the third ends the wait.
        co_await WaitWhile{[&] { return ++polls < 3; }};
        phases.push_back("while " + std::to_string(Frame()));
    };
    routines.Start(r(), 1);
    Frames(10);
    EXPECT_EQ(phases, (std::vector<std::string>{"fixed", "end of frame 1", "until 5", "while 8"}));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParentAndStopsWithIt) {
    auto child = [&](int frames) -> Routine {
        log.push_back(At("child in"));
        for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
        log.push_back(At("child out"));
    };
    auto parent = [&]() -> Routine {
        co_await child(0);  // ends at once: the parent goes straight on
        log.push_back(At("parent mid"));
        // In the first run these two waits are resumed by the first and second ticks, which read
        // counts 0 and 1, so child and parent both end at 1.
        co_await child(2);
        log.push_back(At("parent out"));
    };
    routines.Start(parent(), 1);
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"child in@0", "child out@0", "parent mid@0", "child in@0", "child out@1",
                                             "parent out@1"}));

    log.clear();
    RoutineHandle h = routines.Start(parent(), 2);
    Frames(1);
    // Stops the parent while the nested child is in its second wait. Four ticks came before this
    // start, hence frame 4, and no "child out" follows the last "child in".
    h.Stop();
    Frames(4);
    EXPECT_EQ(routines.RunningCount(), 0u);
    EXPECT_EQ(log.back(), "child in@4");
}

TEST_F(RoutineTest, WaitingOnAnotherRoutine) {
    auto worker = [&]() -> Routine { co_await WaitForSeconds{0.1f}; };
    RoutineHandle work = routines.Start(worker(), 1);
    auto waiter = [&]() -> Routine {
        // Awaiting a handle holds the waiter until the other routine has ended. The worker's 0.1 s
        // is about six frames, inside the ten that run.
        co_await work;
        log.push_back(At("worker done"));
    };
    routines.Start(waiter(), 1);
    Frames(10);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(work.IsRunning());
}

TEST_F(RoutineTest, StopAllByOwnerAndStoppingItselfWhileRunning) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await WaitForNextFrame{};
        }
    };
    routines.Start(ticker(), 7);
    routines.Start(ticker(), 7);
    RoutineHandle other = routines.Start(ticker(), 8);
    Frames(2);
    routines.StopAll(7);
    const int before = ticks;
    Frames(3);
    // Three routines count once at their start and once in each of two frames, which makes 9; the
    // one left adds 3, for 12.
    EXPECT_EQ(ticks, before + 3);  // only owner 8's routine goes on
    EXPECT_TRUE(other.IsRunning());

    auto suicidal = [&]() -> Routine {
        // Stopping from within does not cut the code off: it runs on to its next co_await and is
        // not resumed from there.
        routines.StopAll(9);  // stops this very routine while its code runs
        log.push_back("went on");
        co_await WaitForNextFrame{};
        log.push_back("never");
    };
    routines.Start(suicidal(), 9);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    LogCapture capture;
    auto thrower = [&]() -> Routine {
        // The wait moves the throw out of Start and into a resume during a tick; the exception
        // must not escape from there, but end up in the log.
        co_await WaitForNextFrame{};
        throw std::runtime_error("boom");
    };
    RoutineHandle h = routines.Start(thrower(), 1);
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("boom", LogLevel::Error));
}

}  // namespace
}  // namespace engine
