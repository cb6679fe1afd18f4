// Steady frames with a hundred running tweens and sequences allocate nothing.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "TweenTestSupport.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

TEST_F(TweenTest, HundredRunningTweensAllocateNothingPerFrame) {
    float sink[40] = {};
    int updates = 0;
    for (int i = 0; i < 50; ++i) {
        Transform& t = GameObject::Create("Mover")->transform();
        // Durations run from 0.30 to 0.79 seconds, so loop ends are spread over different frames.
        // Endless loops keep the tweens alive for the whole measurement.
        Tweens::Move(t, {1, 2, 3}, 0.3f + 0.01f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 40; ++i) {
        // The lambdas capture this pointer by value, since the loop variable is gone by the time
        // they run; the array outlives the frames below.
        float* slot = &sink[i];
        Tweens::To([slot] { return *slot; }, [slot](float v) { *slot = v; }, 5.0f, 0.7f)
            .SetLoops(-1, LoopType::Incremental)
            .SetUpdate(i % 2 == 0)
            .OnUpdate([&updates] { ++updates; });
    }
    for (int i = 0; i < 10; ++i) {
        Transform& t = GameObject::Create("Dancer")->transform();
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::MoveLocal(t, {0, 1, 0}, 0.2f))
            .AppendCallback([&updates] { ++updates; })
            .Join(Tweens::Scale(t, 2.0f, 0.2f))
            .Append(Tweens::Path(t, {{1, 1, 0}, {2, 0, 0}}, 0.4f, PathType::CatmullRom))
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Lets one-time work such as first-use buffer growth happen before the count is taken.
    Frames(30, 1.0 / 60);
    const long long before = test_support::AllocationCount();
    const int updatesBefore = updates;
    Frames(300, 1.0 / 60);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // The 40 value tweens update once per frame, giving 12000 over 300 frames; the bound of 11960
    // leaves one frame of slack.
    EXPECT_GT(updates - updatesBefore, 40 * 299) << "the tweens did run";
    // 50 moves, 40 value tweens and 10 sequences; tweens nested in a sequence are not counted
    // separately.
    EXPECT_EQ(TweenManager::Of(world).RunningCount(), 100);
}

}  // namespace
}  // namespace engine::test
