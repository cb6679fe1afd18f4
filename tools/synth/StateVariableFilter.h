#pragma once

namespace synth {

/// A two-pole state-variable filter (trapezoidal form): stable while its
/// cutoff moves from sample to sample, which the sweeps rely on.
class StateVariableFilter {
public:
    enum class Mode { LowPass, HighPass, BandPass };

    explicit StateVariableFilter(Mode mode) : mode_(mode) {}

    /// One sample through the filter at `cutoffHz` with resonance `q` (0.5 to 20).
    float Process(float in, float cutoffHz, float q, int rate);
    void Reset() { ic1_ = ic2_ = 0.0f; }

private:
    Mode mode_;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

}  // namespace synth
