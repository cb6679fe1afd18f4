#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/Subscription.h"

namespace engine {

/// A multicast event. Listeners are called in the order they were added.
/// Changing the listeners while the event is raised is safe: a listener
/// removed during a raise is not called afterwards, and one added during a
/// raise is first called by the next raise.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener; it stays until the returned subscription ends.
    Subscription Add(Listener listener) {
        const std::uint64_t id = core_->nextId++;
        core_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
        return Subscription(core_, id);
    }

    void Invoke(Args... args) const {
        // Keep the core alive: a listener may destroy the object owning this event.
        std::shared_ptr<Core> core = core_;
        const std::size_t count = core->entries.size();
        ++core->raising;
        for (std::size_t i = 0; i < count && i < core->entries.size(); ++i) {
            // Entries are heap-held so a listener added now cannot move the one running.
            Entry* entry = core->entries[i].get();
            if (entry->id != 0) entry->fn(args...);
        }
        if (--core->raising == 0 && core->removedDuringRaise) core->Compact();
    }

    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    bool HasListeners() const {
        for (const auto& e : core_->entries) {
            if (e->id != 0) return true;
        }
        return false;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : core_->entries) n += e->id != 0 ? 1 : 0;
        return n;
    }

    /// Drops every listener; their subscriptions become inactive no-ops.
    void Clear() {
        auto fresh = std::make_shared<Core>();
        fresh->nextId = core_->nextId;
        core_ = std::move(fresh);
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener fn;
    };

    struct Core final : EventCore {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int raising = 0;
        bool removedDuringRaise = false;

        void Remove(std::uint64_t id) override {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->id != id) continue;
                if (raising > 0) {
                    // The listener may be running right now: keep its storage until the raise ends.
                    entries[i]->id = 0;
                    removedDuringRaise = true;
                } else {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }

        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
            removedDuringRaise = false;
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
