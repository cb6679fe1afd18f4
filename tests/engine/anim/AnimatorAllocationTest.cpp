// Steady frames of running animators, with transitions and events, allocate nothing.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "AnimTestSupport.h"
#include "engine/anim/LegacyAnimation.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

TEST_F(AnimTest, RunningAnimatorsAllocateNothingPerFrame) {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip walk = SlideClip("walk", 0.5f, true, 0, 1);
    walk.events = {{0.25f, "Count", "", 0, 0}};
    AnimationClip run = SlideClip("run", 0.3f, true, 1, 2);
    run.events = {{0.1f, "Count", "", 0, 0}};
    c->parameters = {{"Speed", "float"}};
    c->states = {State("Walk", walk), State("Run", run)};
    c->transitions = {{"Walk", "Run", true, 2.0f, 0.1f, {}}, {"Run", "Walk", true, 3.0f, 0.1f, {}}};
    std::vector<EventListener*> listeners;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Walker");
        listeners.push_back(go->AddComponent<EventListener>());
        go->AddComponent<Animator>()->SetController(c);
        auto* legacy = go->AddComponent<LegacyAnimation>();
        legacy->AddClip(SlideClip("bob", 0.4f, true, 0, 1, ""));
    }
    Frames(30, 1.0 / 60);
    const long long before = test_support::AllocationCount();
    Frames(300, 1.0 / 60);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_GT(listeners.front()->counted, 10) << "the animators did run";
}

// A level object keeps its animator disabled until the car sets it off: bound at the object's start, the play
// and the frames after it allocate nothing, and the played state runs to its end with its event.
TEST_F(AnimTest, ADisabledAnimatorBoundAtStartPlaysWithoutAllocating) {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip close = SlideClip("close", 0.3f, false, 0, 2);
    close.events = {{0.1f, "Count", "", 0, 0}};
    c->states = {State("Open", SlideClip("open", 0.5f, true, 0, 0)), State("Close", close)};
    GameObject* go = GameObject::Create("Jaws");
    auto* listener = go->AddComponent<EventListener>();
    auto* animator = go->AddComponent<Animator>();
    animator->controller.Set(c);
    animator->SetEnabled(false);
    animator->Bind();
    Frames(5, 1.0 / 60);
    const long long before = test_support::AllocationCount();
    animator->SetEnabled(true);
    animator->Play("Close", -1, 0);
    Frames(30, 1.0 / 60);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_EQ(listener->counted, 1);
    EXPECT_NEAR(go->transform().LocalPosition().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
