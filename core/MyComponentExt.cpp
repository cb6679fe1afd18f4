/*
 * Wraps callbacks in coroutines that run on a host behaviour. The public calls move the callback
 * into a private routine, whose frame owns it until it is due, so the caller may return at once.
 */
#include "core/MyComponentExt.h"

#include <utility>

#include "engine/data/Resources.h"
#include "engine/runtime/Waits.h"

namespace Common {

engine::RoutineHandle MyComponentExt::DelayRun(engine::Behaviour& host, float seconds, std::function<void()> callback) {
    return host.StartRoutine(Execute(seconds, std::move(callback)));
}

engine::RoutineHandle MyComponentExt::DelayOneFrameRun(engine::Behaviour& host, std::function<void()> callback) {
    return host.StartRoutine(AfterOneFrame(std::move(callback)));
}

engine::RoutineHandle MyComponentExt::RepeatRun(engine::Behaviour& host, float interval,
                                                std::function<void()> callback) {
    // Checked here because the repeating routine calls without a test, and calling an empty
    // std::function throws.
    if (!callback) {
        MyLog::Error("RepeatRun on " + host.Name() + " without a callback");
        return {};
    }
    return host.StartRoutine(_AsyncRepeatRun(interval, std::move(callback)));
}

// Only the path decides what is loaded; the component plays no part.
std::optional<std::string> MyComponentExt::SyncLoadText(const engine::Component&, std::string_view path) {
    return engine::Resources::LoadText(path);
}

// The parameters are taken by value, since the coroutine outlives its caller and references could
// dangle.
engine::Routine MyComponentExt::Execute(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSeconds{seconds};
    if (callback) callback();
}

engine::Routine MyComponentExt::AfterOneFrame(std::function<void()> callback) {
    co_await engine::WaitForNextFrame{};
    if (callback) callback();
}

engine::Routine MyComponentExt::_AsyncRepeatRun(float interval, std::function<void()> callback) {
    for (;;) {
        callback();
        // The interval counts from the callback's return, and this wait is what gives control back
        // to the engine in the endless loop.
        co_await engine::WaitForSeconds{interval};
    }
}

}  // namespace Common
