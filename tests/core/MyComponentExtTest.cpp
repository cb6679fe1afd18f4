/*
 * Runs delayed and repeating callbacks on a host component and counts the calls while the world is
 * ticked 60 times a second. The tests start a routine, move time on with Frames and compare the
 * count or the routine's handle with what the elapsed time allows. The parameterised suite lets a
 * one-second delay get halfway and then applies one interruption per case. A last test covers
 * finding or adding a component.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/MyComponentExt.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

using Common::MyComponentExt;

class Host final : public engine::Behaviour {};
class Extra final : public engine::Behaviour {};

class MyComponentExtTest : public ::testing::Test {
protected:
    MyComponentExtTest() : go(engine::GameObject::Create("Host")), host(go->AddComponent<Host>()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }

    // Declared ahead of go and host, so the world exists when the constructor's initialisers
    // create them.
    engine::World world;
    engine::GameObject* go;
    Host* host;
    int calls = 0;
};

enum class Interrupt { None, Deactivate, Destroy, StopRoutines, Disable, Pause };

struct DelayCase {
    const char* name;
    Interrupt interrupt;
    int callsAfterTwoSeconds;
};

class DelayRunStops : public MyComponentExtTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayRunStops, EndsWithItsHostOrWaitsOutThePause) {
    const DelayCase& c = GetParam();
    const engine::RoutineHandle handle = MyComponentExt::DelayRun(*host, 1.0f, [this] { ++calls; });
    // Thirty frames are half of the one-second delay; the 90 after the interruption bring the
    // total to two seconds, well past its end.
    Frames(30);
    EXPECT_EQ(calls, 0);
    switch (c.interrupt) {
        case Interrupt::None:
            break;
        case Interrupt::Deactivate:
            go->SetActive(false);
            break;
        case Interrupt::Destroy:
            world.Destroy(go);
            break;
        case Interrupt::StopRoutines:
            host->StopAllRoutines();
            break;
        case Interrupt::Disable:
            host->SetEnabled(false);
            break;
        case Interrupt::Pause:
            engine::Time::SetTimeScale(0.0f);
            break;
    }
    Frames(90);
    EXPECT_EQ(calls, c.callsAfterTwoSeconds);
    // Pause is the one case that leaves the routine alive: in the others it has either run its
    // callback or been stopped.
    EXPECT_EQ(handle.IsRunning(), c.interrupt == Interrupt::Pause);
    if (c.interrupt == Interrupt::Deactivate) {
        go->SetActive(true);
        Frames(90);
        EXPECT_EQ(calls, 0);  // reactivating does not bring the routine back
    }
    if (c.interrupt == Interrupt::Pause) {
        engine::Time::SetTimeScale(1.0f);
        // Half a second of the delay was still open when time stopped, so 60 frames at normal
        // speed are enough for the single call.
        Frames(60);
        EXPECT_EQ(calls, 1);
    }
}

// GoogleTest builds test names from the first field, so each must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DelayRunStops,
                         ::testing::Values(DelayCase{"Runs", Interrupt::None, 1},
                                           DelayCase{"OwnerDeactivated", Interrupt::Deactivate, 0},
                                           DelayCase{"OwnerDestroyed", Interrupt::Destroy, 0},
                                           DelayCase{"OwnerStopsItsRoutines", Interrupt::StopRoutines, 0},
                                           DelayCase{"DisabledOwnerStillRuns", Interrupt::Disable, 1},
                                           DelayCase{"PauseHoldsIt", Interrupt::Pause, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyComponentExtTest, ZeroDelayAndOneFrameWaitForTheNextFrame) {
    int oneFrame = 0;
    MyComponentExt::DelayRun(*host, 0.0f, [this] { ++calls; });
    MyComponentExt::DelayOneFrameRun(*host, [&oneFrame] { ++oneFrame; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(oneFrame, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(oneFrame, 1);
    // Further frames must add nothing, as both callbacks run once.
    Frames(5);
    EXPECT_EQ(calls + oneFrame, 2);
}

TEST_F(MyComponentExtTest, AMissingCallbackIsSkippedByTheDelays) {
    const engine::RoutineHandle delayed = MyComponentExt::DelayRun(*host, 0.1f, nullptr);
    const engine::RoutineHandle nextFrame = MyComponentExt::DelayOneFrameRun(*host, nullptr);
    Frames(20);
    EXPECT_FALSE(delayed.IsRunning());
    EXPECT_FALSE(nextFrame.IsRunning());
}

struct RepeatCase {
    float interval;
    int frames;
    int calls;
};

TEST_F(MyComponentExtTest, RepeatRunCallsAtOnceThenEveryInterval) {
    // The first call comes before any frame, hence 1 after 0 frames. At 0.5 s, 100 frames are 1.67
    // s and give calls at 0, 0.5, 1 and 1.5. An interval of 0 calls once per frame: 1 + 10 = 11.
    const RepeatCase cases[] = {{0.5f, 0, 1}, {0.5f, 40, 2}, {0.5f, 100, 4}, {0.0f, 10, 11}, {2.0f, 60, 1}};
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << "s over " << c.frames << " frames");
        int count = 0;
        const engine::RoutineHandle handle = MyComponentExt::RepeatRun(*host, c.interval, [&count] { ++count; });
        Frames(c.frames);
        EXPECT_EQ(count, c.calls);
        EXPECT_TRUE(handle.IsRunning());
        // The callback holds a reference to this pass's count, so the routine must stop before
        // count goes out of scope.
        handle.Stop();
    }
}

TEST_F(MyComponentExtTest, RepeatRunEndsWhenItsCallbackDeactivatesTheHost) {
    MyComponentExt::RepeatRun(*host, 0.1f, [this] {
        if (++calls == 3) go->SetActive(false);
    });
    Frames(120);
    EXPECT_EQ(calls, 3);
}

TEST_F(MyComponentExtTest, RepeatRunWithoutCallbackStartsNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(MyComponentExt::RepeatRun(*host, 1.0f, nullptr).IsRunning());
    EXPECT_TRUE(log.Contains("without a callback", engine::LogLevel::Error));
}

TEST_F(MyComponentExtTest, AnInactiveHostRunsNothing) {
    go->SetActive(false);
    engine::LogCapture log;
    EXPECT_FALSE(MyComponentExt::RepeatRun(*host, 1.0f, [this] { ++calls; }).IsRunning());
    EXPECT_EQ(calls, 0);
}

TEST_F(MyComponentExtTest, GetOrAddComponentAddsOnlyWhenMissing) {
    Extra* added = MyComponentExt::GetOrAddComponent<Extra>(*host);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->gameObject(), go);
    EXPECT_EQ(MyComponentExt::GetOrAddComponent<Extra>(*host), added);
    // The lookup covers the whole game object, so it works from whichever of its components is
    // passed in.
    EXPECT_EQ(MyComponentExt::GetOrAddComponent<Host>(*added), host);
    std::vector<Extra*> extras;
    go->GetComponents(extras);
    EXPECT_EQ(extras.size(), 1u);
}

}  // namespace
