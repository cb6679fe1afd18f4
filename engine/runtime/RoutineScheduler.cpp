/*
 * Runs coroutines from a table of slots. Start and StartChild put a frame into a slot and run it
 * to its first wait, which records itself there through SetWait, WaitOnRoutine or the child link.
 * Resume asks Ready which slots are due in its phase and runs them through ResumeSlot. Finish
 * destroys a frame and raises the slot's generation, so that old handles read as ended. Compact
 * makes ended slots reusable, and runs only when no routine is on the stack.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"

namespace engine {

// Rethrows the exception in flight to learn its type, then swallows it. The coroutine goes on to
// its final suspend point, so ResumeSlot sees it as done and a waiting parent continues.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return parent.promise().scheduler->StartChild(std::move(child), parent.promise().slot);
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(*this); }

void RoutineHandle::Stop() const {
    if (scheduler_) scheduler_->Stop(*this);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) const {
    waiting.promise().scheduler->WaitOnRoutine(waiting.promise().slot, target);
}

namespace detail {
namespace {
void Set(Routine::Handle h, RoutineScheduler::WaitKind kind, double until = 0, bool (*test)(const void*) = nullptr,
         const void* context = nullptr, bool wanted = true) {
    h.promise().scheduler->SetWait(h.promise().slot, kind, until, test, context, wanted);
}
}  // namespace

void WaitNextFrame(Routine::Handle h) { Set(h, RoutineScheduler::NextFrame); }
void WaitScaledSeconds(Routine::Handle h, float seconds) {
    // The deadline is absolute: at time 10, a wait of 2.5 seconds is due once the clock reads
    // 12.5.
    Set(h, RoutineScheduler::ScaledSeconds, h.promise().scheduler->Clock().time + seconds);
}
void WaitRealSeconds(Routine::Handle h, float seconds) {
    Set(h, RoutineScheduler::RealSeconds, h.promise().scheduler->Clock().unscaledTime + seconds);
}
void WaitEndOfFrame(Routine::Handle h) { Set(h, RoutineScheduler::EndOfFrame); }
void WaitFixedStep(Routine::Handle h) { Set(h, RoutineScheduler::FixedStep); }
void WaitCondition(Routine::Handle h, bool (*test)(const void*), const void* context, bool wanted) {
    Set(h, RoutineScheduler::Condition, 0, test, context, wanted);
}
}  // namespace detail

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {
    Reserve(64);
    executingStack_.reserve(16);
}

void RoutineScheduler::Reserve(std::size_t slots) {
    // The lists of slot numbers never hold more than there are slots: with room for as many, starting and
    // ending routines allocates only when more run at once than ever before.
    slots_.reserve(slots);
    active_.reserve(slots);
    free_.reserve(slots);
    released_.reserve(slots);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_) {
        if (slot.alive && slot.handle) slot.handle.destroy();
    }
}

std::uint32_t RoutineScheduler::Allocate(Routine::Handle handle, std::uint64_t owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        // Growing may move the slots, so a Slot reference must not be used after a call that can
        // start a routine; look it up again by index.
        if (slots_.size() == slots_.capacity()) Reserve(2 * slots_.capacity());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // The generation survives the reset, or a handle to the slot's previous routine could match
    // the new one.
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.handle = handle;
    slot.owner = owner;
    slot.alive = true;
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    active_.push_back(index);
    return index;
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::uint64_t owner) {
    if (!routine.Valid()) return {};
    const std::uint32_t index = Allocate(routine.Release(), owner);
    // Made before the first run, because the routine may end during it. Finish then raises the
    // slot from, say, generation 1 to 2, and this handle, still holding 1, reads as not running.
    const RoutineHandle handle(this, index, slots_[index].generation);
    ResumeSlot(index);
    return handle;
}

// The child takes its parent's owner and is linked both ways before it first runs, so that Finish
// can clear the link and RequestStop can reach the child even during that run.
bool RoutineScheduler::StartChild(Routine child, std::uint32_t parentSlot) {
    const std::uint32_t index = Allocate(child.Release(), slots_[parentSlot].owner);
    slots_[index].parent = parentSlot;
    slots_[parentSlot].child = index;
    ResumeSlot(index);
    // The child may have ended already, or its run may have stopped the parent;
    // a stopped parent must stay suspended until it is destroyed.
    if (slots_[parentSlot].stopRequested) return true;
    // Finish cleared the link but did not resume the parent, whose kind is still Running.
    // Returning false lets the parent go on without suspending.
    if (slots_[parentSlot].child == None) return false;
    slots_[parentSlot].kind = OnChild;
    return true;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    if (handle.Scheduler() != this || handle.Slot() >= slots_.size()) return false;
    const Slot& slot = slots_[handle.Slot()];
    return slot.alive && !slot.stopRequested && slot.generation == handle.Generation();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (IsRunning(handle)) RequestStop(handle.Slot());
}

void RoutineScheduler::StopAll(std::uint64_t owner) {
    for (std::uint32_t index : active_) {
        Slot& slot = slots_[index];
        // Children are passed over here: RequestStop on their parent takes them along.
        if (slot.alive && !slot.stopRequested && slot.owner == owner && slot.parent == None) RequestStop(index);
    }
}

void RoutineScheduler::StopEverything() {
    for (std::uint32_t index : active_) {
        if (slots_[index].alive && !slots_[index].stopRequested && slots_[index].parent == None) RequestStop(index);
    }
}

// The flag is set before the child is stopped, so that the child's Finish finds it and does not
// set this routine waiting again. An executing routine is only flagged here; ResumeSlot finishes
// it once its code suspends or returns.
void RoutineScheduler::RequestStop(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.stopRequested = true;
    if (slot.child != None) RequestStop(slot.child);
    // A routine whose code is on the stack is destroyed when it next suspends.
    if (!slots_[index].executing) Finish(index, false);
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (std::uint32_t index : active_) n += slots_[index].alive && !slots_[index].stopRequested ? 1 : 0;
    return n;
}

RoutineHandle RoutineScheduler::Current() const {
    if (executingStack_.empty()) return {};
    const std::uint32_t index = executingStack_.back();
    return RoutineHandle(const_cast<RoutineScheduler*>(this), index, slots_[index].generation);
}

void RoutineScheduler::SetWait(std::uint32_t index, WaitKind kind, double until, bool (*test)(const void*),
                               const void* context, bool wanted) {
    Slot& slot = slots_[index];
    slot.kind = kind;
    slot.until = until;
    slot.test = test;
    slot.context = context;
    slot.wanted = wanted;
    // A wait begun between frames counts as begun in the frame before the next one.
    slot.stamp = kind == FixedStep ? time_.fixedStepCount : time_.frameCount - (time_.inFrame ? 0 : 1);
}

void RoutineScheduler::WaitOnRoutine(std::uint32_t index, const RoutineHandle& target) {
    Slot& slot = slots_[index];
    slot.kind = OnRoutine;
    slot.target = target;
    slot.stamp = time_.frameCount - (time_.inFrame ? 0 : 1);
}

// EndOfFrame ignores the stamp, so a wait begun during the update pass is met in the same frame.
// OnRoutine does too: a waiter placed after its target in active_ can resume in the very pass that
// ended the target. OnChild falls to the default, since Finish wakes a parent and no phase does.
bool RoutineScheduler::Ready(const Slot& slot, Phase phase) const {
    const bool later = slot.stamp < time_.frameCount;
    switch (slot.kind) {
        case NextFrame:
            return phase == Phase::Update && later;
        case ScaledSeconds:
            return phase == Phase::Update && later && time_.time >= slot.until;
        case RealSeconds:
            return phase == Phase::Update && later && time_.unscaledTime >= slot.until;
        case EndOfFrame:
            return phase == Phase::EndOfFrame;
        case FixedStep:
            return phase == Phase::FixedStep && slot.stamp < time_.fixedStepCount;
        case Condition:
            // The test runs only in the update pass of a later frame; wanted is true for WaitUntil
            // and false for WaitWhile.
            return phase == Phase::Update && later && slot.test(slot.context) == slot.wanted;
        case OnRoutine:
            return phase == Phase::Update && !slot.target.IsRunning();
        default:
            return false;
    }
}

void RoutineScheduler::Resume(Phase phase) {
    // Routines started during the pass are appended past this count; they have already run to
    // their first wait and are not looked at until a later pass. Indexing is used because those
    // appends may reallocate active_.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        const Slot& slot = slots_[index];
        if (!slot.alive || slot.stopRequested || slot.executing) continue;
        if (Ready(slot, phase)) ResumeSlot(index);
    }
    // A pass called from inside a routine leaves the cleanup to an outer one, which may still be
    // walking active_ by position.
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeSlot(std::uint32_t index) {
    Routine::Handle handle = slots_[index].handle;
    // Set before resuming, so that the wait the routine reaches next overwrites it.
    slots_[index].kind = Running;
    slots_[index].executing = true;
    executingStack_.push_back(index);
    ++depth_;
    handle.resume();
    --depth_;
    executingStack_.pop_back();
    // Looked up only now, because the routine may have started others and moved the slots.
    Slot& slot = slots_[index];
    slot.executing = false;
    // A stop wins over completion: a routine stopped during its last run counts as stopped even if
    // it reached its end.
    if (slot.stopRequested) {
        Finish(index, false);
    } else if (handle.done()) {
        Finish(index, true);
    }
}

// Ends a routine and settles its parent. When the child completed, a parent suspended on it runs
// on within this same call; when the child was stopped, the parent waits for an update pass.
void RoutineScheduler::Finish(std::uint32_t index, bool completed) {
    Slot& slot = slots_[index];
    if (!slot.alive) return;
    const std::uint32_t parent = slot.parent;
    slot.handle.destroy();
    slot.handle = {};
    slot.alive = false;
    ++slot.generation;
    // Not put on free_ yet: the index is still in active_, and reusing it now would list it there
    // twice.
    released_.push_back(index);
    if (parent == None) return;
    Slot& up = slots_[parent];
    if (!up.alive || up.child != index) return;
    up.child = None;
    if (up.stopRequested || up.kind != OnChild) return;
    if (completed) {
        ResumeSlot(parent);
    } else {
        // A child stopped from outside lets its parent go on at the next update pass.
        up.kind = NextFrame;
        // Below any frame count, so the next update pass accepts it even within the current frame.
        up.stamp = -1;
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(active_, [this](std::uint32_t index) { return !slots_[index].alive; });
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
}

}  // namespace engine
