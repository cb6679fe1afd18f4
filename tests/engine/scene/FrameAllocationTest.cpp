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

}  // namespace
}  // namespace engine::test
