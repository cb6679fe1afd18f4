#include "engine/runtime/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer() : last_(std::chrono::steady_clock::now()), next_(last_) {}

double FramePacer::EndFrame(int targetFps) {
    using Clock = std::chrono::steady_clock;
    if (targetFps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        next_ += period;
        // More than a frame behind (a slow frame, or pacing just switched on):
        // start the schedule afresh rather than rush frames to catch up.
        if (Clock::now() > next_ + period)
            next_ = Clock::now();
        else
            std::this_thread::sleep_until(next_);
    }
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace engine
