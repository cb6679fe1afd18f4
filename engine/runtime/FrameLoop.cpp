/*
 * Turns one real frame time into clock values, then runs the client and the routines phase by
 * phase against that clock. The loop owns the clock and binds Time to it on construction. Unscaled
 * time takes the whole frame, while the capped and scaled time decides how many fixed steps run.
 */
#include "engine/runtime/FrameLoop.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace engine {

FrameLoop::FrameLoop(FrameClient& client) : client_(client), routines_(time_) { BindTime(); }

FrameLoop::~FrameLoop() {
    // Another loop may have bound its own clock since; that binding must stay.
    if (&Time::State() == &time_) Time::Bind(nullptr);
}

void FrameLoop::BindTime() { Time::Bind(&time_); }

void FrameLoop::Tick(double unscaledSeconds) {
    unscaledSeconds = std::max(0.0, unscaledSeconds);
    time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    time_.unscaledTime += unscaledSeconds;
    // Capped before scaling: with a maximum of 0.1 and a scale of 2, a 0.5 s frame advances 0.2 s.
    const double scaled = std::min(unscaledSeconds, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    time_.inFrame = true;
    client_.BeginFrame();

    // Fixed steps catch up with scaled time; a tiny epsilon keeps 1/60-second
    // frames from losing a step to rounding.
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02, a first frame of 0.05 s runs two steps and leaves 0.01 owed to the
    // next.
    while (time_.fixedTime + step <= time_.time + 1e-9) {
        time_.fixedTime += step;
        time_.inFixedTimeStep = true;
        client_.FixedStep();
        ++time_.fixedStepCount;
        routines_.Resume(RoutineScheduler::Phase::FixedStep);
        time_.inFixedTimeStep = false;
    }

    client_.Update();
    routines_.Resume(RoutineScheduler::Phase::Update);
    client_.LateUpdate();
    routines_.Resume(RoutineScheduler::Phase::EndOfFrame);
    client_.EndFrame();
    time_.inFrame = false;
    ++time_.frameCount;
}

}  // namespace engine
