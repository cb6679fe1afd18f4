#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

/// A component of the owner's object, found by type and looked for again only after some object's
/// component list changed: for a lookup asked every frame.
template <class T>
class KeptComponent {
public:
    T* Get(const Component& owner) const {
        const std::uint64_t changes = World::Of(owner).ComponentChanges();
        if (foundAt_ != changes) {
            found_ = owner.GetComponent<T>();
            foundAt_ = changes;
        }
        return found_;
    }

private:
    mutable T* found_ = nullptr;
    mutable std::uint64_t foundAt_ = 0;  // the world's count starts at 1: 0 is never looked
};

}  // namespace engine
