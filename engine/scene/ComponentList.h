#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/runtime/Assert.h"

namespace engine {

/// The components registered with a world's system, in the order they
/// joined. Each member keeps its place in an int of its own (-1 while it is
/// not listed), so joining twice does nothing and leaving takes constant
/// time: the entry turns into a hole, and the next Items() closes the holes,
/// keeping the order. A join that would outgrow the room closes them first, so
/// a list nobody reads (a headless run draws nothing) does not grow with every
/// leave and rejoin. Readers skip the null entries of members that left while
/// they read.
template <class T>
class ComponentList {
public:
    void Add(T& member, int& place) {
        if (place >= 0) {
            SIDESTUNT_ASSERT(Holds(member, place), "a component's list place points at another entry");
            return;
        }
        if (holes_ > 0 && members_.size() == members_.capacity()) Compact();
        place = static_cast<int>(members_.size());
        members_.push_back(&member);
        places_.push_back(&place);
    }

    /// A component that may join was made: room is kept for every one made and not yet freed.
    void Expect() {
        ++expected_;
        if (expected_ > members_.capacity()) Reserve(std::max(expected_, 2 * members_.capacity()));
    }
    /// One made before is freed.
    void Forget() {
        if (expected_ > 0) --expected_;
    }

    /// Room for `count` members (and holes) before the lists grow.
    void Reserve(std::size_t count) {
        members_.reserve(count);
        places_.reserve(count);
    }

    void Remove(T& member, int& place) {
        if (place < 0) return;
        SIDESTUNT_ASSERT(Holds(member, place), "a component leaves a list at a place that is not its own");
        const auto at = static_cast<std::size_t>(place);
        members_[at] = nullptr;
        places_[at] = nullptr;
        place = -1;
        ++holes_;
    }

    /// The members in the order they joined.
    const std::vector<T*>& Items() {
        if (holes_ > 0) Compact();
        return members_;
    }
    std::size_t Count() const { return members_.size() - holes_; }

private:
    bool Holds(const T& member, int place) const {
        const auto at = static_cast<std::size_t>(place);
        return at < members_.size() && members_[at] == &member;
    }

    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (!members_[i]) continue;
            members_[out] = members_[i];
            places_[out] = places_[i];
            *places_[out] = static_cast<int>(out);
            ++out;
        }
        SIDESTUNT_ASSERT(members_.size() - out == holes_, "a component list's hole count is off");
        members_.resize(out);
        places_.resize(out);
        holes_ = 0;
    }

    std::vector<T*> members_;
    std::vector<int*> places_;
    std::size_t holes_ = 0;
    std::size_t expected_ = 0;
};

}  // namespace engine
