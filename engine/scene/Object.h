#pragma once

#include "engine/scene/ObjectId.h"

namespace engine {

class World;

/// Base of everything that lives in the world's registry: game objects and
/// components. Holds the generational id that weak references resolve.
class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// True from Destroy until the end of the frame, when the object goes away.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Object() = default;

private:
    friend class World;
    ObjectId id_{};
    bool destroyPending_ = false;
};

}  // namespace engine
