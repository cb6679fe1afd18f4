/*
 * Gives a note its loudness over time: attack or decay sets a level, and the release then scales
 * whatever level that is by the time left.
 */
#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Envelope::At(float t, float length) const {
    if (t < 0.0f || t >= length) return 0.0f;
    float level = 1.0f;
    if (attack > 0.0f && t < attack) {
        level = t / attack;
    } else if (decay > 0.0f) {
        level = sustain + (1.0f - sustain) * std::exp(-(t - attack) / decay);
    }
    const float left = length - t;
    if (release > 0.0f && left < release) level *= left / release;
    return std::max(level, 0.0f);
}

}  // namespace synth
