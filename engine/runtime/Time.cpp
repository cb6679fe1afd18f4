/*
 * Answers clock queries from one bound TimeState shared by all callers. Bind keeps only a pointer,
 * so the state must outlive its binding. Binding null returns to the built-in fallback, which
 * keeps the pointer usable at all times and lets the accessors read it without a check.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

namespace engine {

namespace {
TimeState fallbackState;
TimeState* boundState = &fallbackState;
}  // namespace

void Time::Bind(TimeState* state) { boundState = state ? state : &fallbackState; }
TimeState& Time::State() { return *boundState; }

float Time::DeltaTime() { return boundState->inFixedTimeStep ? boundState->fixedDeltaTime : boundState->deltaTime; }
float Time::UnscaledDeltaTime() { return boundState->unscaledDeltaTime; }
float Time::FixedDeltaTime() { return boundState->fixedDeltaTime; }
double Time::GameTime() { return boundState->inFixedTimeStep ? boundState->fixedTime : boundState->time; }
double Time::UnscaledTime() { return boundState->unscaledTime; }
double Time::FixedTime() { return boundState->fixedTime; }
float Time::TimeScale() { return boundState->timeScale; }
// Stored in the bound state: -0.5 becomes 0, and there is no upper limit.
void Time::SetTimeScale(float scale) { boundState->timeScale = std::max(0.0f, scale); }
std::int64_t Time::FrameCount() { return boundState->frameCount; }
bool Time::InFixedTimeStep() { return boundState->inFixedTimeStep; }
float Time::MaximumDeltaTime() { return boundState->maximumDeltaTime; }

}  // namespace engine
