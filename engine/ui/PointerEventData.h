#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// What a pointer handler learns of a press, move or release.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       ///< screen pixels, origin bottom left
    Vector2 pressPosition;  ///< where the press began
    Vector2 delta;          ///< movement since the previous event
};

}  // namespace engine
