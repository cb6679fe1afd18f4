#pragma once

namespace engine {

/// Where a touch stands in the current frame.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

}  // namespace engine
