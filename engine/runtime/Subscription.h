#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// What an event exposes to the subscriptions it hands out.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

/// Ownership of one listener of a multicast event. The listener stays
/// registered while this lives; destroying or resetting it removes the
/// listener. Outliving the event is safe.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto core = core_.lock()) core->Remove(id_);
        }
        core_.reset();
        id_ = 0;
    }

    /// True while the listener is registered with an event that still exists.
    bool Active() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<EventCore> core_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
