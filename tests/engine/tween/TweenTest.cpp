// Tweens of values and transforms on a fixed clock: eases, delays, loops,
// kills, time scale, destroyed targets, paths.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

struct EaseCase {
    Ease ease;
    // Eased fraction at half time. It can leave the range 0 to 1: the back and elastic curves dip
    // below 0 on the way in and pass 1 on the way out.
    float atHalf;
};

// Values at the half-way point of each standard curve (bounce 7.5625/2.75 form,
// back overshoot 1.70158, elastic period 0.3).
const EaseCase easeCases[] = {
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},   {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},  {Ease::InOutQuint, 0.5f},
    {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},   {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f}, {Ease::InOutCirc, 0.5f},
    {Ease::Linear, 0.5f},          {Ease::Spring, 1.0510158f},  {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},  {Ease::InOutBounce, 0.5f},   {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},   {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
};

TEST_F(TweenTest, EveryEaseAtStartMiddleAndEnd) {
    for (const EaseCase& c : easeCases) {
        // Lies outside what the curves can produce here, so the first check passes just when the
        // tween has really written its start value.
        float value = -100;
        bool completed = false;
        Tween t =
            Tweens::To([&] { return 10.0f; }, [&](float v) { value = v; }, 20.0f, 1.0f).SetEase(c.ease).OnComplete([&] {
                completed = true;
            });
        // A tick of zero length starts the tween and writes the value at fraction 0 without using
        // up any of its duration.
        world.Tick(0);
        EXPECT_NEAR(value, 10.0f, 1e-4f) << static_cast<int>(c.ease);
        Frames(2, 0.25);
        // The range 10 to 20 turns the fraction into a value: InQuad gives 10 + 10 * 0.25 = 12.5,
        // and InBack gives about 9.12, below the start.
        EXPECT_NEAR(value, 10.0f + 10.0f * c.atHalf, 1e-3f) << static_cast<int>(c.ease);
        Frames(2, 0.25);
        EXPECT_NEAR(value, 20.0f, 1e-4f) << static_cast<int>(c.ease);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CurveEaseShapesTheFraction) {
    float value = 0;
    Tweens::To([] { return 0.0f; }, [&](float v) { value = v; }, 8.0f, 1.0f)
        .SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f));
    Frames(2, 0.25);
    // The curve climbs from 0 to 0.5 instead of 1. At half time it yields 0.25, and 0.25 * 8 = 2.
    EXPECT_NEAR(value, 2.0f, 1e-4f);
}

// One tween from 0 to 10 lasting 1 second per pass, looked at once. The time counts from creation
// and so includes the delay; a loop count of -1 repeats without end.
struct LoopCase {
    const char* name;
    float delay;
    int loops;
    LoopType type;
    float at;
    float expected;
    bool active;
};

// For the delayed restart, 2.75 minus the 0.5 delay is 2.25 seconds played: two full passes and a
// quarter of the third, giving 2.5. The infinite yoyo at 3.25 is a quarter into its fourth pass,
// which runs backwards, giving 7.5.
const LoopCase loopCases[] = {
    {"delay waits", 0.5f, 1, LoopType::Restart, 0.25f, 0.0f, true},
    {"delay then half", 0.5f, 1, LoopType::Restart, 1.0f, 5.0f, true},
    {"delay then end", 0.5f, 1, LoopType::Restart, 1.5f, 10.0f, false},
    {"restart second pass", 0.0f, 2, LoopType::Restart, 1.25f, 2.5f, true},
    {"restart ends at end", 0.0f, 2, LoopType::Restart, 2.0f, 10.0f, false},
    {"yoyo comes back", 0.0f, 2, LoopType::Yoyo, 1.25f, 7.5f, true},
    {"yoyo ends at start", 0.0f, 2, LoopType::Yoyo, 2.0f, 0.0f, false},
    {"incremental continues", 0.0f, 2, LoopType::Incremental, 1.25f, 12.5f, true},
    {"incremental ends doubled", 0.0f, 2, LoopType::Incremental, 2.0f, 20.0f, false},
    {"infinite yoyo", 0.0f, -1, LoopType::Yoyo, 3.25f, 7.5f, true},
    {"delayed restart", 0.5f, 3, LoopType::Restart, 2.75f, 2.5f, true},
};

TEST(TweenLoops, DelaysAndLoopsOnAFixedClock) {
    for (const LoopCase& c : loopCases) {
        World world;
        float value = 0;
        int steps = 0;
        Tween t = Tweens::To([] { return 0.0f; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(c.delay)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; });
        // Adding 0.5 rounds to the nearest frame count instead of cutting down: 1.25 / 0.25 + 0.5
        // is 5.5, which becomes 5. The times in the table are multiples of 0.25.
        const int frames = static_cast<int>(c.at / 0.25f + 0.5f);
        for (int i = 0; i < frames; ++i) world.Tick(0.25);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
        const float played = c.at - c.delay;
        // Completed passes equal the whole seconds played, as a pass lasts one second. The small
        // margin guards against a value just under a whole number, and time still inside the delay
        // counts as zero.
        EXPECT_EQ(steps, played > 0 ? static_cast<int>(played + 1e-4f) : 0) << c.name;
    }
}

TEST_F(TweenTest, CallbacksRunInLifecycleOrder) {
    Tween t = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f)
                  .SetDelay(0.5f)
                  .SetLoops(2)
                  .OnStart([&] { log.push_back("start"); })
                  .OnStepComplete([&] { log.push_back("step"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    // Still inside the 0.5 second delay, so not even the start callback may have run.
    Frames(1, 0.25);
    EXPECT_TRUE(log.empty());
    Frames(5, 0.25);
    // Six frames make 1.5 seconds: the delay plus two passes of 0.5. The last pass reports its
    // step before the completion, and the kill callback follows because a finished tween is killed
    // by default.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

struct KillCase {
    bool complete;
    float expected;
    int completions;
};

TEST_F(TweenTest, KillLeavesTheValueOrJumpsToTheEnd) {
    // Killed half-way, the tween leaves 5 in place; with completion it first jumps to 10 and runs
    // the completion callback once.
    const KillCase cases[] = {{false, 5.0f, 0}, {true, 10.0f, 1}};
    for (const KillCase& c : cases) {
        float value = 0;
        int completions = 0;
        int kills = 0;
        Tween t = Tweens::To([] { return 0.0f; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completions; })
                      .OnKill([&] { ++kills; });
        Frames(2, 0.25);
        t.Kill(c.complete);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        Frames(4, 0.25);
        EXPECT_NEAR(value, c.expected, 1e-4f) << "a killed tween writes nothing more";
        // The handle is inert by now, so a completing kill must not run the completion callback
        // again, and the chained calls below must be harmless too.
        t.Kill(true);
        t.SetEase(Ease::InQuad).Play();
        EXPECT_EQ(completions, c.completions) << "an inert handle does nothing";
    }
}

TEST_F(TweenTest, CompletePauseAndRestart) {
    float value = 0;
    Tween t = Tweens::To([] { return 0.0f; }, [&](float v) { value = v; }, 4.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false);
    Frames(1, 0.25);
    t.Pause();
    Frames(2, 0.25);
    // One frame played a quarter of the way to 4; the two paused frames add nothing.
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(1, 0.25);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    t.Complete();
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive()) << "kept: auto-kill is off";
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    // Restart writes the start value at once, without waiting for a tick, and the next frame shows
    // that the tween is playing again.
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(1, 0.25);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float scaled = 0;
    float unscaled = 0;
    Tweens::To([] { return 0.0f; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time. Both tweens get the first 0.25 seconds, but
    // this one also gets the 0.5 seconds ticked while the scale is zero, which makes 0.75.
    Tweens::To([] { return 0.0f; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Frames(1, 0.25);
    Time::SetTimeScale(0);
    Frames(2, 0.25);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-4f);
    // Puts the scale back through the same static call. The checks above are EXPECT ones, which do
    // not end the test, so this runs even if they fail.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, TransformTweensMoveScaleRotateAndGoRelative) {
    GameObject* go = GameObject::Create("Box");
    Transform& t = go->transform();
    t.SetPosition({1, 0, 0});
    // Relative makes the target an offset from the start: (1, 0, 0) + (0, 2, 0) = (1, 2, 0). As an
    // absolute target the tween would head for (0, 2, 0) and x would drop.
    Tweens::Move(t, {0, 2, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Tweens::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::RotateLocal(t, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_EQ(t.Position(), Vector3(1, 1, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(t.LocalEulerAngles().y, 45.0f, 1e-3f);
    Frames(2, 0.25);
    EXPECT_EQ(t.Position(), Vector3(1, 2, 0));
}

TEST_F(TweenTest, ColourAndAlphaTweens) {
    Color tint = Color::black();
    Color faded = Color::red();
    Tweens::To([&] { return tint; }, [&](const Color& c) { tint = c; }, Color::white(), 1.0f).SetEase(Ease::Linear);
    // Fade tweens alpha alone: half-way from 1 to 0 it is 0.5, while the red, green and blue read
    // from the getter are written back unchanged.
    Tweens::Fade([&] { return faded; }, [&](const Color& c) { faded = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(faded, Color(1, 0, 0, 0.5f));
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    GameObject* go = GameObject::Create("Doomed");
    int calls = 0;
    Tween t = Tweens::Move(go->transform(), {10, 0, 0}, 1.0f)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Frames(1, 0.25);
    const int before = calls;
    world.Destroy(go);
    Frames(1, 0.25);  // destruction happens at the end of this frame
    // Sampled after the frame that destroys the object, since the tween may still update earlier
    // in that frame. From here on none of the three callbacks may add to the count.
    const int atDestroy = calls;
    Frames(4, 0.25);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(calls, atDestroy);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillTweensOfAnObjectFindsItsTransformTweens) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    float free = 0;
    Tweens::Move(a->transform(), {1, 0, 0}, 1.0f);
    Tweens::Scale(a->transform(), 2.0f, 1.0f);
    Tween other = Tweens::Move(b->transform(), {1, 0, 0}, 1.0f);
    Tween linked = Tweens::To([] { return 0.0f; }, [&](float v) { free = v; }, 1.0f, 1.0f).SetTarget(a);
    // Counts the move and the scale made on the object's transform, plus the value tween tied to
    // the object by SetTarget.
    EXPECT_EQ(Tweens::KillTweensOf(a), 3);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_TRUE(other.IsActive());
    // A transform is accepted as well as its object. Passing true completes the tween before
    // killing it, which is why the object stands at the target without a single tick.
    EXPECT_EQ(Tweens::KillTweensOf(&b->transform(), true), 1);
    EXPECT_EQ(b->transform().Position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, PathsPassThroughTheirWaypoints) {
    GameObject* go = GameObject::Create("Rider");
    Transform& t = go->transform();
    // The path begins at the object's own position, here the origin, so its two legs are 2 units
    // each. After 0.75 seconds 3 units are covered: the first leg and half of the second.
    Tweens::Path(t, {{2, 0, 0}, {2, 2, 0}}, 1.0f, PathType::Linear).SetEase(Ease::Linear);
    Frames(1, 0.25);
    EXPECT_EQ(t.Position(), Vector3(1, 0, 0)) << "constant speed: a quarter of the 4 units";
    Frames(2, 0.25);
    EXPECT_EQ(t.Position(), Vector3(2, 1, 0));

    GameObject* curved = GameObject::Create("Curved");
    Transform& c = curved->transform();
    Tweens::Path(c, {{1, 1, 0}, {2, 0, 0}}, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_EQ(c.Position(), Vector3(1, 1, 0)) << "the middle waypoint is reached half-way";
    world.Tick(0.125);
    // At 0.625 seconds a quarter of the second half is done. Straight legs would put y at 0.75, so
    // a bound of 0.8 tells the curve from a polyline.
    EXPECT_GT(c.Position().y, 0.8f) << "the curve rounds the corner";
    EXPECT_GT(c.Position().x, 1.0f);
    // These frames run to 1.125 seconds, past the end, so the object must stop on the last
    // waypoint and not overshoot it.
    Frames(2, 0.25);
    EXPECT_EQ(c.Position(), Vector3(2, 0, 0));
}

}  // namespace
}  // namespace engine::test
