#include "engine/runtime/RoutineFramePool.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t Lists = RoutineFramePool::MaxPooledBytes / RoutineFramePool::Granule;

// An idle frame's first bytes hold the link to the next idle frame of its size.
struct IdleFrame {
    IdleFrame* next;
};

// Never torn down: a routine ended while statics are destroyed at exit may still hand its frame back.
struct Pool {
    std::array<IdleFrame*, Lists> heads{};
    std::size_t idle = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ListOf(std::size_t bytes) {
    return (bytes + RoutineFramePool::Granule - 1) / RoutineFramePool::Granule - 1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > MaxPooledBytes) return ::operator new(bytes);
    Pool& pool = ThePool();
    const std::size_t list = ListOf(bytes);
    if (IdleFrame* frame = pool.heads[list]) {
        pool.heads[list] = frame->next;
        --pool.idle;
        return frame;
    }
    return ::operator new((list + 1) * Granule);
}

void RoutineFramePool::Free(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    if (bytes == 0 || bytes > MaxPooledBytes) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t list = ListOf(bytes);
    auto* idle = static_cast<IdleFrame*>(frame);
    idle->next = pool.heads[list];
    pool.heads[list] = idle;
    ++pool.idle;
}

std::size_t RoutineFramePool::IdleCount() { return ThePool().idle; }

}  // namespace engine
