// Sequences on a fixed clock: placement by append, join, insert and
// intervals, callback order, nested callbacks, and the sequence's own loops.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

namespace engine::test {
namespace {

struct Sample {
    double at;
    float x;
    float scale;
    std::vector<std::string> log;
};

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    Transform& t = GameObject::Create("Box")->transform();
    // Makes a callback that appends its text to the fixture's log. It holds the bare pointer it
    // was given, which is fine for the string literals used here.
    auto note = [this](const char* what) { return [this, what] { log.push_back(what); }; };
    Sequence s = Tweens::NewSequence();
    // Before the last call the first move and the joined scale run from 0 to 1, the interval ends
    // at 1.5 with its callback there, and the second move runs to 2.5. PrependInterval then shifts
    // everything by 0.5, including the inserted callbacks, which land at 0.5 and 1.0, and the
    // total becomes 3.0.
    s.Append(Tweens::MoveLocal(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(note("first move done")))
        .Join(Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(note("after interval"))
        .Append(Tweens::MoveLocal(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, note("inserted"))
        .InsertCallback(0.0f, note("at start"))
        .PrependInterval(0.5f);
    s.OnComplete(note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    const Sample samples[] = {
        {0.25, 0.0f, 1.0f, {}},
        {0.5, 0.0f, 1.0f, {"at start"}},
        {1.0, 0.5f, 1.5f, {"at start", "inserted"}},
        {1.5, 1.0f, 2.0f, {"at start", "inserted", "first move done"}},
        {1.75, 1.0f, 2.0f, {"at start", "inserted", "first move done"}},
        {2.0, 1.0f, 2.0f, {"at start", "inserted", "first move done", "after interval"}},
        {2.5, 2.0f, 2.0f, {"at start", "inserted", "first move done", "after interval"}},
        {3.0, 3.0f, 2.0f, {"at start", "inserted", "first move done", "after interval", "sequence done"}},
    };
    double now = 0;
    for (const Sample& sample : samples) {
        // Time carries on from one sample to the next, so a sample's log lists everything since
        // the start. The small margin keeps rounding from adding an extra tick.
        while (now < sample.at - 1e-9) {
            world.Tick(0.25);
            now += 0.25;
        }
        EXPECT_NEAR(t.LocalPosition().x, sample.x, 1e-4f) << "at " << sample.at;
        EXPECT_NEAR(t.LocalScale().x, sample.scale, 1e-4f) << "at " << sample.at;
        EXPECT_EQ(log, sample.log) << "at " << sample.at;
    }
    EXPECT_FALSE(s.IsActive());
}

struct SequenceLoopCase {
    LoopType type;
    double at;
    Vector3 expected;
};

TEST(SequenceLoops, RestartRewindsAndYoyoPlaysBack) {
    // One pass lasts 2 seconds. At 2.5 a restarted sequence is 0.5 into its second pass, at (1, 0,
    // 0), while a yoyo has gone back 0.5 from the end, to (2, 1, 0).
    const SequenceLoopCase cases[] = {
        {LoopType::Restart, 1.5, {2, 1, 0}}, {LoopType::Restart, 2.5, {1, 0, 0}}, {LoopType::Restart, 4.0, {2, 2, 0}},
        {LoopType::Yoyo, 2.5, {2, 1, 0}},    {LoopType::Yoyo, 3.5, {1, 0, 0}},    {LoopType::Yoyo, 4.0, {0, 0, 0}},
    };
    for (const SequenceLoopCase& c : cases) {
        World world;
        Transform& t = GameObject::Create("Box")->transform();
        int passes = 0;
        int callbacks = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::MoveLocal(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .Append(Tweens::MoveLocal(t, {2, 2, 0}, 1.0f).SetEase(Ease::Linear))
            .SetLoops(2, c.type);
        s.OnStepComplete([&] { ++passes; });
        for (double now = 0; now < c.at - 1e-9; now += 0.25) world.Tick(0.25);
        EXPECT_EQ(t.LocalPosition(), c.expected) << static_cast<int>(c.type) << " at " << c.at;
        // Passes end at 2 and 4 seconds, so the truncated quotient counts them: 1.5 gives 0, 2.5
        // and 3.5 give 1, and 4.0 gives 2.
        EXPECT_EQ(passes, static_cast<int>(c.at / 2.0)) << static_cast<int>(c.type) << " at " << c.at;
        // The callback sits 1 second into the pass, so a restarted second pass reaches it at 3.0.
        // A yoyo's second pass runs backwards over it and adds no call. No case stops before 1.5,
        // so the first call has been made in all of them.
        const int forwardPasses = c.type == LoopType::Restart ? (c.at >= 3.0 ? 2 : 1) : 1;
        EXPECT_EQ(callbacks, forwardPasses) << "callbacks fire once per forward pass";
    }
}

TEST_F(TweenTest, KillingASequenceKillsItsTweensAndKeepsValues) {
    Transform& t = GameObject::Create("Box")->transform();
    int kills = 0;
    Tween inner = Tweens::MoveLocal(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++kills; });
    Sequence s = Tweens::NewSequence();
    s.Append(inner).OnKill([&] { ++kills; });
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested tween goes only with its sequence";
    Frames(2, 0.25);
    s.Kill();
    // One call comes from the nested tween and one from the sequence. A count of 3 would mean the
    // earlier, ignored Kill had fired the callback too.
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(inner.IsActive());
    Frames(2, 0.25);
    // Two frames of 0.25 bring the move half-way to 4, and the frames after the kill must not
    // change it.
    EXPECT_EQ(t.LocalPosition(), Vector3(2, 0, 0));
}

TEST_F(TweenTest, CompletingASequenceRunsEverythingLeft) {
    Transform& t = GameObject::Create("Box")->transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocal(t, {1, 0, 0}, 1.0f))
        .AppendCallback([this] { log.push_back("middle"); })
        .Append(Tweens::MoveLocal(t, {1, 5, 0}, 1.0f));
    s.OnComplete([this] { log.push_back("done"); });
    Frames(1, 0.25);
    // Passing true finishes the sequence first. Just 0.25 seconds have been played, so the middle
    // callback and the whole second move are still ahead and must be run in timeline order before
    // the sequence's own completion.
    s.Kill(true);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 5, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
}

}  // namespace
}  // namespace engine::test
