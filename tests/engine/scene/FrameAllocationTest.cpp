// Frames of a running scene allocate nothing: behaviours, fixed steps,
// routines and events included.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "SceneTestSupport.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"

namespace {
long long allocationCount = 0;
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    const long long before = allocationCount;
    Frames(300);
    EXPECT_EQ(allocationCount - before, 0);
}

}  // namespace
}  // namespace engine::test
