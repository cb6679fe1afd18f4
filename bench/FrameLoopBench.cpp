// Per-frame cost of the behaviour lists: fixed-step and update dispatch over
// many components, reported per component per frame, with the allocations
// made while frames run.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

#include "engine/runtime/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

std::atomic<long long> allocations{0};

class Spinner final : public engine::Behaviour {
public:
    float angle = 0;
    float fixedAngle = 0;

protected:
    void FixedUpdate() override { fixedAngle += 1.0f; }
    void Update() override { angle += 0.5f; }
};

void BM_FrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);  // first frames: starts run, lists settle
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);

    const long long before = allocations.load();
    for (auto _ : state) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    const long long made = allocations.load() - before;

    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
