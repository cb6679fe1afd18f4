#pragma once

namespace engine {

/// How a looping tween starts its next pass.
enum class LoopType {
    Restart,      ///< from the start value again
    Yoyo,         ///< odd passes play backwards
    Incremental,  ///< each pass continues from where the last one ended
};

}  // namespace engine
