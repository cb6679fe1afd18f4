#pragma once

#include <chrono>

namespace engine {

/// Measures real frame times and, when windowed, sleeps so that frames come
/// no faster than the target rate.
class FramePacer {
public:
    FramePacer();
    /// Waits out the rest of the frame (when targetFps > 0) and returns the
    /// real seconds since the previous call.
    double EndFrame(int targetFps);

private:
    std::chrono::steady_clock::time_point last_;
    /// When the frame being paced is due to end: deadlines follow a fixed
    /// schedule, so oversleeping one frame is made up in the next.
    std::chrono::steady_clock::time_point next_;
};

}  // namespace engine
