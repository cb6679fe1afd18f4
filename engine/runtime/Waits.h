#pragma once

#include <coroutine>
#include <type_traits>

#include "engine/runtime/Routine.h"

namespace engine {

/// The waits a routine can `co_await`. Each one records itself with the
/// scheduler of the suspended routine and is resumed by the frame loop.
namespace detail {
void WaitNextFrame(Routine::Handle h);
void WaitScaledSeconds(Routine::Handle h, float seconds);
void WaitRealSeconds(Routine::Handle h, float seconds);
void WaitEndOfFrame(Routine::Handle h);
void WaitFixedStep(Routine::Handle h);
void WaitCondition(Routine::Handle h, bool (*test)(const void*), const void* context, bool wanted);
}  // namespace detail

/// Resumes after the updates of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitNextFrame(h); }
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of scaled game time have passed (never in
/// the same frame). Stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitScaledSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of unscaled time have passed.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitRealSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after the late updates.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitEndOfFrame(h); }
    void await_resume() const noexcept {}
};

/// Resumes right after the next fixed step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitFixedStep(h); }
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame whose update pass finds the condition true.
/// The condition must be trivially destructible (capture by reference or
/// pointer): GCC 12 destroys the temporaries of a co_await expression more
/// than once, which is harmless only for such types.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>, "capture by reference or pointer in a wait condition");
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitCondition(h, &Test, this, true); }
    void await_resume() const noexcept {}
    static bool Test(const void* self) { return static_cast<const WaitUntil*>(self)->condition(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

/// Resumes in the first later frame whose update pass finds the condition false.
/// The condition must be trivially destructible, as for WaitUntil.
template <class F>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<F>, "capture by reference or pointer in a wait condition");
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::WaitCondition(h, &Test, this, false); }
    void await_resume() const noexcept {}
    static bool Test(const void* self) { return static_cast<const WaitWhile*>(self)->condition(); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace engine
