#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/runtime/TimeState.h"

namespace engine {

/// Runs routines on the main thread. The frame loop calls Resume once per
/// phase; a routine resumes in the phase its wait belongs to. Routines are
/// grouped by owner (an opaque key) so that an owner can stop all of its own.
class RoutineScheduler {
public:
    enum class Phase { FixedStep, Update, EndOfFrame };

    /// What a suspended routine waits for.
    enum WaitKind : int {
        Running,
        NextFrame,
        ScaledSeconds,
        RealSeconds,
        EndOfFrame,
        FixedStep,
        Condition,
        OnRoutine,
        OnChild
    };

    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine: it runs at once up to its first wait.
    RoutineHandle Start(Routine routine, std::uint64_t owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(std::uint64_t owner);
    void StopEverything();
    bool IsRunning(const RoutineHandle& handle) const;

    void Resume(Phase phase);

    std::size_t RunningCount() const;
    /// The routine whose code is running right now, if any.
    RoutineHandle Current() const;

    // Called by the wait types of a suspended routine.
    void SetWait(std::uint32_t slot, WaitKind kind, double until, bool (*test)(const void*), const void* context,
                 bool wanted);
    void WaitOnRoutine(std::uint32_t slot, const RoutineHandle& target);
    /// Runs `child` inside the routine at `parentSlot`; false when the child ended at once.
    bool StartChild(Routine child, std::uint32_t parentSlot);
    const TimeState& Clock() const { return time_; }

private:
    static constexpr std::uint32_t None = 0xffffffffu;

    struct Slot {
        Routine::Handle handle{};
        std::uint32_t generation = 1;
        std::uint64_t owner = 0;
        int kind = Running;
        double until = 0;
        std::int64_t stamp = 0;
        bool (*test)(const void*) = nullptr;
        const void* context = nullptr;
        bool wanted = true;
        RoutineHandle target;
        std::uint32_t parent = None;
        std::uint32_t child = None;
        bool alive = false;
        bool executing = false;
        bool stopRequested = false;
    };

    friend class RoutineHandle;
    friend struct Routine::ChildAwaiter;

    std::uint32_t Allocate(Routine::Handle handle, std::uint64_t owner);
    bool Ready(const Slot& slot, Phase phase) const;
    void ResumeSlot(std::uint32_t index);
    void Finish(std::uint32_t index, bool completed);
    void RequestStop(std::uint32_t index);
    void Compact();

    const TimeState& time_;
    void Reserve(std::size_t slots);
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> active_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> released_;
    std::vector<std::uint32_t> executingStack_;
    int depth_ = 0;
};

}  // namespace engine
