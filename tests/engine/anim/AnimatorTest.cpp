// Animator states on a fixed clock: triggers, bools, exit times, blends,
// Play by name, clip events, tracks, clocks and the enabled flag.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/runtime/Time.h"

namespace engine::test {
namespace {

// Idle jumps on a trigger; Jump lands only when its clip has run to the end and Grounded is set;
// Reset leads back to Idle from any state. All durations are 0, so the switches happen without a
// blend.
std::shared_ptr<AnimatorController> JumpController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Jump", "trigger"}, {"Reset", "trigger"}, {"Grounded", "bool"}};
    c->states.push_back(State("Idle", SlideClip("idle", 1.0f, true, 0, 0)));
    c->states.push_back(State("Jump", SlideClip("jump", 0.5f, false, 0, 1)));
    c->states.push_back(State("Land", SlideClip("land", 1.0f, false, 1, 1)));
    AnimatorTransition toJump{"Idle", "Jump", false, 1, 0, {{"Jump", "if", 0}}};
    AnimatorTransition toLand{"Jump", "Land", true, 1, 0, {{"Grounded", "if", 0}}};
    AnimatorTransition reset{"", "Idle", false, 1, 0, {{"Reset", "if", 0}}};
    c->transitions = {toJump, toLand, reset};
    return c;
}

// One row of a running script: the action is applied, the frames run, then the state and the
// pending Jump trigger are checked.
struct Step {
    const char* action;  ///< "trigger", "reset trigger", "bool" or "" (just frames)
    const char* parameter;
    bool value;
    int frames;
    const char* state;
    bool jumpTriggerLeft;
};

// The rows build on each other, so their order matters. Jump lasts 0.5 seconds, two frames, and
// Grounded stays true once set. A Jump trigger set in Land finds no transition, survives the Reset
// to Idle, and fires on the frame after.
TEST_F(AnimTest, TriggersBoolsAndExitTimesDriveTransitions) {
    GameObject* go = GameObject::Create("Hero");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(JumpController());
    const Step steps[] = {
        {"", "", false, 1, "Idle", false},
        {"trigger", "Jump", true, 1, "Jump", false},   // consumed by the transition
        {"", "", false, 2, "Jump", false},             // exit time reached, but not grounded
        {"bool", "Grounded", true, 1, "Land", false},  // exit time and condition
        {"trigger", "Jump", true, 2, "Land", true},    // no transition: the trigger waits
        {"trigger", "Reset", true, 1, "Idle", true},   // any state
        {"", "", false, 1, "Jump", false},             // the waiting trigger fires at once
        {"trigger", "Reset", true, 1, "Idle", false},
        {"trigger", "Jump", true, 0, "Idle", true},
        {"reset trigger", "Jump", false, 3, "Idle", false},
    };
    for (const Step& s : steps) {
        const std::string action = s.action;
        if (action == "trigger") animator->SetTrigger(s.parameter);
        if (action == "reset trigger") animator->ResetTrigger(s.parameter);
        if (action == "bool") animator->SetBool(s.parameter, s.value);
        Frames(s.frames);
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(s.state)) << action << " " << s.parameter << ": in " << info.name;
        EXPECT_EQ(info.shortNameHash, Animator::StringToHash(s.state));
        // GetBool reads a trigger as well: true while it waits, false once a transition has used
        // it or it was reset.
        EXPECT_EQ(animator->GetBool("Jump"), s.jumpTriggerLeft) << action << " " << s.parameter;
    }
}

// The exit time of 0.5 is reached on the second frame, where the blend starts at weight 0. The
// third frame is 0.25 into a blend of 0.5, so x is halfway between 0 and 10. The fourth completes
// it, and until then A counts as the current state.
TEST_F(AnimTest, TransitionBlendsOverItsDuration) {
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(State("A", SlideClip("a", 1.0f, true, 0, 0)));
    c->states.push_back(State("B", SlideClip("b", 1.0f, true, 10, 10)));
    c->transitions.push_back({"A", "B", true, 0.5f, 0.5f, {}});
    GameObject* go = GameObject::Create("Blender");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(c);
    struct Sample {
        const char* state;
        bool inTransition;
        float x;
    };
    const Sample samples[] = {
        {"A", false, 0}, {"A", true, 0}, {"A", true, 5}, {"B", false, 10}, {"B", false, 10},
    };
    for (const Sample& s : samples) {
        Frames(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(s.state));
        EXPECT_EQ(animator->IsInTransition(), s.inTransition);
        EXPECT_NEAR(go->transform().LocalPosition().x, s.x, 1e-4f);
    }
}

std::shared_ptr<AnimatorController> EventController() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip walk = SlideClip("walk", 1.0f, true, 0, 4);
    walk.events = {{0.0f, "Footstep", "", 0, 0}, {0.5f, "Say", "half", 0, 0}};
    AnimationClip hop = SlideClip("hop", 1.0f, false, 0, 8);
    // The string argument goes to Say and the integer 3 to Jump. The last event names a method the
    // listener does not register, and it must pass without a call.
    hop.events = {{0.25f, "Say", "early", 0, 0}, {0.6f, "Jump", "", 0, 3}, {0.9f, "NotAMethod", "", 0, 0}};
    c->states.push_back(State("Walk", walk));
    c->states.push_back(State("Hop", hop));
    return c;
}

TEST_F(AnimTest, ClipEventsCallRegisteredMethodsOncePerPass) {
    GameObject* go = GameObject::Create("Walker");
    auto* listener = go->AddComponent<EventListener>();
    go->AddComponent<Animator>()->SetController(EventController());
    // Two seconds cover events at 0, 0.5, 1, 1.5 and 2; the last frame lands exactly on the start
    // of a third pass, hence the third Footstep.
    Frames(8);  // two whole passes of the looping clip
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Footstep", "Say half", "Footstep", "Say half", "Footstep"}));
}

TEST_F(AnimTest, PlayByNameStartsFromANormalizedTime) {
    GameObject* go = GameObject::Create("Hopper");
    auto* listener = go->AddComponent<EventListener>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(EventController());
    Frames(1);
    // Drops the Footstep that the default Walk state fired in the first frame.
    listener->calls.clear();
    animator->Play("Hop", 0, 0.5f);
    // An unknown name must leave the Hop requested just before in place.
    animator->Play("NoSuchState");
    Frames(1);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Hop"));
    // Started at 0.5, one frame of 0.25 in a clip of one second gives 0.75, and x is 0.75 * 8 = 6.
    // The event at 0.6 lies in that span; the one at 0.25 does not.
    EXPECT_NEAR(info.normalizedTime, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 6.0f, 1e-4f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Jump 3"})) << "the event before the start is skipped";
    Frames(3);
    // Normalized time keeps counting past 1, here 0.75 + 3 * 0.25, although the pose stays at the
    // end.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-5f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 8.0f, 1e-4f) << "a clip that does not loop holds its end";
    EXPECT_EQ(listener->calls.size(), 1u);
}

TEST_F(AnimTest, TracksWriteChildActiveFlagsAndColourFields) {
    GameObject* root = GameObject::Create("Root");
    GameObject* flag = GameObject::Create("Flag");
    GameObject* lamp = GameObject::Create("Lamp");
    flag->transform().SetParent(&root->transform());
    lamp->transform().SetParent(&root->transform());
    auto* light = lamp->AddComponent<EventListener>();

    AnimationClip clip;
    clip.length = 1;
    AnimationTrack active{"Flag", "active", "", "", {}, {}, {}, {}};
    // The flag is still off at 0.25 seconds and on at 0.75, past the key that sets it.
    active.x = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1)});
    AnimationTrack colour{"Lamp", "color", "EventListener", "tint", {}, {}, {}, {}};
    colour.x = AnimationCurve::Linear(0, 1, 1, 0);
    // x drives red and w drives alpha. At 0.25 seconds red is 1 - 0.25 = 0.75 and alpha 1 - 0.5 *
    // 0.25 = 0.875; green and blue have no keys and stay at white's 1.
    colour.w = AnimationCurve::Linear(0, 1, 1, 0.5f);
    AnimationTrack alpha{"Lamp", "alpha", "EventListener", "glow", {}, {}, {}, {}};
    // An alpha track writes a plain float field, using its x curve: 2 * 0.25 = 0.5 after the first
    // frame.
    alpha.x = AnimationCurve::Linear(0, 0, 1, 2);
    clip.tracks = {active, colour, alpha};
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(State("Glow", clip));
    root->AddComponent<Animator>()->SetController(c);

    Frames(1);
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_EQ(light->tint, Color(0.75f, 1, 1, 0.875f)) << "channels without keys keep their value";
    EXPECT_NEAR(light->glow, 0.5f, 1e-5f);
    Frames(2);
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(light->tint, Color(0.25f, 1, 1, 0.625f));
}

// A track that lands on the value its transform already holds leaves the transform, and what hangs
// below it, unmoved (its version stands); one that changes it moves it as before.
TEST_F(AnimTest, AHeldPoseLeavesTheTransformUnmoved) {
    struct Case {
        const char* name;
        const char* property;
        float from, to, length;
        bool loop;
        bool moves[4];  // at each of four frames of a quarter second
        float x;        // after them
    };
    // The first frame of a still clip counts as a move, since the transform starts at position 0
    // or scale 1. A half-second clip that holds moves on two frames and then rests; the looping
    // one alternates between 1.5 and 1, so each frame changes it.
    const Case cases[] = {
        {"still position", "localPosition", 2, 2, 1, true, {true, false, false, false}, 2},
        {"sliding position, looped back", "localPosition", 0, 4, 1, true, {true, true, true, true}, 0},
        {"still scale", "scale", 3, 3, 1, true, {true, false, false, false}, 3},
        {"growing scale", "scale", 1, 2, 1, false, {true, true, true, true}, 2},
        {"scale held at its end", "scale", 1, 2, 0.5f, false, {true, true, false, false}, 2},
        {"scale back at its start", "scale", 1, 2, 0.5f, true, {true, true, true, true}, 1},
    };
    for (const Case& c : cases) {
        World caseWorld;
        GameObject* root = GameObject::Create("Root");
        GameObject* child = GameObject::Create("Child");
        child->transform().SetParent(&root->transform());
        AnimationClip clip = SlideClip(c.name, c.length, c.loop, c.from, c.to);
        // SlideClip builds a position track; swapping the property lets the same curve drive the
        // scale.
        clip.tracks[0].property = c.property;
        auto controller = std::make_shared<AnimatorController>();
        controller->states.push_back(State("Only", clip));
        root->AddComponent<Animator>()->SetController(controller);
        for (int frame = 0; frame < 4; ++frame) {
            // The version is read from the child, though the track writes the root, so the check
            // covers what hangs below the animated transform.
            const std::uint64_t before = child->transform().Version();
            caseWorld.Tick(0.25);
            EXPECT_EQ(child->transform().Version() != before, c.moves[frame]) << c.name << " frame " << frame;
        }
        const Transform& t = root->transform();
        const float x = std::string(c.property) == "scale" ? t.LocalScale().x : t.LocalPosition().x;
        EXPECT_FLOAT_EQ(x, c.x) << c.name;
    }
}

struct ClockCase {
    const char* name;
    AnimatorUpdateMode mode;
    float timeScale;
    bool enabled;
    float speed;
    float normalizedTime;
};

// Two ticks of 0.25 make half a pass at normal speed. Double speed gives 1.0, which is not wrapped
// to 0 even though the clip loops.
TEST(AnimatorClock, UpdateModeSpeedAndEnabledFlag) {
    const ClockCase cases[] = {
        {"scaled", AnimatorUpdateMode::Normal, 1, true, 1, 0.5f},
        {"scaled at time scale 0", AnimatorUpdateMode::Normal, 0, true, 1, 0.0f},
        {"unscaled at time scale 0", AnimatorUpdateMode::UnscaledTime, 0, true, 1, 0.5f},
        {"double speed", AnimatorUpdateMode::Normal, 1, true, 2, 1.0f},
        {"disabled", AnimatorUpdateMode::Normal, 1, false, 1, 0.0f},
    };
    // This test does not use the AnimTest fixture, so it registers the animation classes itself.
    AnimationClasses::Register();
    for (const ClockCase& c : cases) {
        World world;
        auto controller = std::make_shared<AnimatorController>();
        controller->states.push_back(State("Run", SlideClip("run", 1.0f, true, 0, 1)));
        auto* animator = GameObject::Create("Runner")->AddComponent<Animator>();
        animator->SetController(controller);
        animator->updateMode = c.mode;
        animator->speed = c.speed;
        animator->SetEnabled(c.enabled);
        Time::SetTimeScale(c.timeScale);
        world.Tick(0.25);
        world.Tick(0.25);
        // The time scale is global, not part of the world, so it must go back to 1 before the next
        // case or a later test runs.
        Time::SetTimeScale(1);
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, c.normalizedTime, 1e-5f) << c.name;
    }
}

}  // namespace
}  // namespace engine::test
