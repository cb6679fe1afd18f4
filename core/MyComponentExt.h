#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/MyLog.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Common {

/// Delayed and repeated callbacks run as routines of a host behaviour, so they
/// end with it: when it stops its routines or its object is deactivated or
/// destroyed. Times are scaled game time, so a pause holds them.
class MyComponentExt {
public:
    /// Runs the callback (when set) after seconds; never in the frame it was asked in.
    static engine::RoutineHandle DelayRun(engine::Behaviour& host, float seconds, std::function<void()> callback);
    /// Runs the callback (when set) in the next frame.
    static engine::RoutineHandle DelayOneFrameRun(engine::Behaviour& host, std::function<void()> callback);
    /// Runs the callback at once, then after every interval, without end. A
    /// missing callback is logged and nothing starts.
    static engine::RoutineHandle RepeatRun(engine::Behaviour& host, float interval, std::function<void()> callback);

    /// The T on the component's object, added when missing.
    template <class T>
    static T* GetOrAddComponent(engine::Component& component) {
        T* found = component.GetComponent<T>();
        if (!found) found = component.gameObject().AddComponent<T>();
        if (!found) MyLog::Error("GetOrAddComponent error!");
        return found;
    }

    /// The packaged text resource at path, or none when there is none.
    static std::optional<std::string> SyncLoadText(const engine::Component& host, std::string_view path);

private:
    static engine::Routine Execute(float seconds, std::function<void()> callback);
    static engine::Routine AfterOneFrame(std::function<void()> callback);
    static engine::Routine _AsyncRepeatRun(float interval, std::function<void()> callback);
};

}  // namespace Common
