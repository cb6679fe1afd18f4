#include "engine/runtime/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer() : last_(std::chrono::steady_clock::now()) {}

double FramePacer::EndFrame(int targetFps) {
    using Clock = std::chrono::steady_clock;
    if (targetFps > 0) {
        const auto deadline =
            last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        std::this_thread::sleep_until(deadline);
    }
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace engine
