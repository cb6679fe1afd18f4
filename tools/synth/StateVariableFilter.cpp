/*
 * Filters a signal one sample at a time, with ic1_ and ic2_ as its whole memory. The coefficients
 * are worked out anew on each call, so samples must arrive in order but the cutoff may differ for
 * each.
 */
#include "tools/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace synth {

float StateVariableFilter::Process(float in, float cutoffHz, float q, int rate) {
    const float nyquistSafe = 0.45f * static_cast<float>(rate);
    // The upper limit keeps the tangent below its pole at half the rate: at 48000 Hz the cutoff
    // stops at 21600 Hz.
    const float fc = std::clamp(cutoffHz, 10.0f, nyquistSafe);
    const float g = std::tan(3.14159265f * fc / static_cast<float>(rate));
    const float k = 1.0f / std::clamp(q, 0.5f, 20.0f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return v2;
        case Mode::BandPass:
            return v1;
        case Mode::HighPass:
            break;
    }
    return in - k * v1 - v2;
}

}  // namespace synth
