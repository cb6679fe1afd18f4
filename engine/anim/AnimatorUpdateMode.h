#pragma once

namespace engine {

/// Which clock an animator runs on. Saved as ints; never reorder.
enum class AnimatorUpdateMode {
    Normal = 0,        ///< scaled time: stops at time scale 0
    UnscaledTime = 1,  ///< real time: goes on while the game is paused
};

}  // namespace engine
