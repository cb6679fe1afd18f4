#pragma once

#include <cstddef>
#include <functional>

#include "engine/runtime/Event.h"
#include "engine/runtime/Subscription.h"

/// An event of the main-menu hub. Every listener runs inside its own guard:
/// one that throws is logged and the listeners after it still run, so one
/// broken page cannot leave the others showing the wrong section.
class HubAction {
public:
    /// The listener stays while the subscription lives.
    engine::Subscription Add(std::function<void()> listener);
    void Invoke() const { event_.Invoke(); }
    std::size_t ListenerCount() const { return event_.ListenerCount(); }
    /// Drops every listener (the end of a session).
    void Clear() { event_.Clear(); }

private:
    engine::Event<> event_;
};
