// Frames of a running scene allocate nothing: behaviours, fixed steps,
// routines and events included.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "SceneTestSupport.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

struct Busy final : Behaviour {
    Event<int> pulse;
    int heard = 0;
    float t = 0;
    void Start() override {
        Listen(pulse, [this](int v) { heard += v; });
        StartRoutine(Blink());
    }
    void FixedUpdate() override { t += Time::DeltaTime(); }
    void Update() override { pulse.Invoke(1); }
    Routine Blink() {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            co_await WaitForNextFrame{};
            co_await WaitForFixedUpdate{};
        }
    }
};

class FrameAllocationTest : public WorldTest {};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 200; ++i) GameObject::Create("Busy")->AddComponent<Busy>();
    Frames(30);  // starts, first routine steps, lists settle
    const long long before = test_support::AllocationCount();
    Frames(300);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
}

// Turns another tree on from its awake call, so that walks nest.
struct Chain final : Behaviour {
    GameObject* next = nullptr;
    void OnEnable() override {
        if (next) next->SetActive(true);
    }
};

TEST_F(FrameAllocationTest, SwitchingTreesOnAndOffAllocatesNothingOnceWarm) {
    GameObject* root = GameObject::Create("Root");
    GameObject* other = GameObject::Create("Other");
    for (int i = 0; i < 50; ++i) {
        GameObject::Create("Child")->transform().SetParent(&root->transform());
        GameObject::Create("Leaf")->transform().SetParent(&other->transform());
    }
    root->AddComponent<Chain>()->next = other;
    other->AddComponent<Busy>();
    Frames(3);
    const auto toggle = [&] {
        root->SetActive(false);
        other->SetActive(false);
        root->SetActive(true);  // wakes `other` from inside this walk
    };
    toggle();
    Frames(1);
    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 20; ++i) toggle();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_TRUE(other->ActiveInHierarchy());
    EXPECT_TRUE(root->transform().GetChild(49)->gameObject().ActiveInHierarchy());
}

// A short routine started anew now and then (a blend that ends, a timed hide),
// sometimes two at once, each stopped or let run out.
struct Restarter final : Behaviour {
    RoutineHandle last;
    int frame = 0;
    int hidden = 0;
    void Update() override {
        ++frame;
        if (frame % 7 == 0) last.Stop();
        if (frame % 3 == 0) last = StartRoutine(Hide(0.05f));
        if (frame % 5 == 0) StartRoutine(Hide(0.02f));
    }
    Routine Hide(float after) {
        co_await WaitForSeconds{after};
        ++hidden;
    }
};

TEST_F(FrameAllocationTest, RoutinesStartedOverAndOverAllocateOnlyTheirFirstFrames) {
    Restarter* restarter = GameObject::Create("Restarter")->AddComponent<Restarter>();
    Frames(60);
    const long long before = test_support::AllocationCount();
    Frames(600);
    EXPECT_EQ(test_support::AllocationCount() - before, 0) << "an ended routine's frame is used again";
    EXPECT_GT(restarter->hidden, 100) << "the routines ran";
    EXPECT_GT(RoutineFramePool::IdleCount(), 0u);
}

}  // namespace
}  // namespace engine::test
