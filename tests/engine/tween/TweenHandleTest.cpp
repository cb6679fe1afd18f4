// Handles stay safe when callbacks kill or make tweens, and when the world
// that made them is gone.
#include <gtest/gtest.h>
#include <memory>

#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    float a = 0;
    float b = 0;
    int completions = 0;
    // Declared before it is assigned so that the update callback can capture it by reference and
    // kill the tween it belongs to.
    Tween self;
    self = Tweens::To([] { return 0.0f; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (a >= 0.5f) self.Kill();
    });
    Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f).OnComplete([&] {
        ++completions;
        Tweens::To([] { return 0.0f; }, [&](float v) { b = v; }, 4.0f, 0.5f).SetEase(Ease::Linear);
    });
    // The first tween reaches 0.5 in the second frame and kills itself there, so the other two
    // frames must not raise the value. The short tween completes in the first frame, which leaves
    // its 0.5 second successor enough frames to finish.
    Frames(4, 0.25);
    EXPECT_FALSE(self.IsActive());
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(b, 4.0f, 1e-4f) << "the tween made by a callback ran to its end";
}

TEST(TweenHandles, AHandleFromAGoneWorldIsInert) {
    Tween kept;
    {
        World first;
        kept = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    World second;
    float value = 0;
    Tween fresh = Tweens::To([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(kept.IsActive());
    // Must touch neither the vanished tween nor the fresh one, which was likewise the first made
    // in its world. A value of 0.25 after one tick shows that the fresh tween was not completed by
    // this call.
    kept.Kill(true);
    second.Tick(0.25);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(TweenTest, ReusedSlotsDoNotWakeOldHandles) {
    Tween old = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f);
    Frames(1, 0.25);
    EXPECT_FALSE(old.IsActive());
    Tween next = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive()) << "the slot is reused under a new generation";
    // A handle that matched by slot alone would kill the newer tween here.
    old.Kill();
    EXPECT_TRUE(next.IsActive());
}

}  // namespace
}  // namespace engine::test
