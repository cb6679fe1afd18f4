#pragma once

#include <ctime>

namespace bench_support {

/// This thread's CPU time, in seconds: what a frame cost us, whatever else the machine did meanwhile.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
