#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// A body moved by the physics. The colliders on its object and on the objects
/// below it (up to the next body) are its shape.
class Rigidbody : public Component {};

}  // namespace engine
