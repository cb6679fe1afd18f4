#pragma once

#include <coroutine>
#include <cstdint>

#include "engine/runtime/Routine.h"

namespace engine {

class RoutineScheduler;

/// A weak reference to a started routine; reads as not running once the
/// routine has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}

    bool IsRunning() const;
    /// Stops the routine (and any routine it is waiting on as a child).
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }

    RoutineScheduler* Scheduler() const { return scheduler_; }
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

    /// `co_await handle` waits until that routine has ended.
    struct Awaiter;
    Awaiter operator co_await() const;

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

struct RoutineHandle::Awaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{*this}; }

}  // namespace engine
