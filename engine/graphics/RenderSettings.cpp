/*
 * Holds the global look and computes two shading terms from it: ambient colour by surface
 * direction and fog cover by distance. Both are pure functions of the fields, so a change to the
 * current settings shows at the next call.
 */
#include "engine/graphics/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace engine {

void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f("fog", &RenderSettings::fog);
    f("fogColor", &RenderSettings::fogColor);
    f("fogMode", &RenderSettings::fogMode);
    f("fogDensity", &RenderSettings::fogDensity);
    f("fogStartDistance", &RenderSettings::fogStartDistance);
    f("fogEndDistance", &RenderSettings::fogEndDistance);
    f("ambientMode", &RenderSettings::ambientMode);
    f("ambientLight", &RenderSettings::ambientLight);
    f("ambientSkyColor", &RenderSettings::ambientSkyColor);
    f("ambientEquatorColor", &RenderSettings::ambientEquatorColor);
    f("ambientGroundColor", &RenderSettings::ambientGroundColor);
    f("ambientIntensity", &RenderSettings::ambientIntensity);
    f("skyTopColor", &RenderSettings::skyTopColor);
    f("skyHorizonColor", &RenderSettings::skyHorizonColor);
    f("skyBottomColor", &RenderSettings::skyBottomColor);
}

RenderSettings& RenderSettings::Current() {
    static RenderSettings current;
    return current;
}

Color RenderSettings::AmbientFor(float up) const {
    Color c;
    if (ambientMode == AmbientMode::Flat) {
        c = ambientLight;
    } else {
        const float t = Mathf::Clamp(up, -1.0f, 1.0f);
        // Blends from the equator colour towards sky or ground. An up of -0.25 gives a quarter of
        // the way to the ground colour, and 0 gives the equator colour itself.
        c = t >= 0.0f ? Color::LerpUnclamped(ambientEquatorColor, ambientSkyColor, t)
                      : Color::LerpUnclamped(ambientEquatorColor, ambientGroundColor, -t);
    }
    c = c * ambientIntensity;
    // The intensity scaled alpha too, so it is put back to opaque.
    c.a = 1.0f;
    return c;
}

float RenderSettings::FogAmount(float distance) const {
    if (!fog) return 0.0f;
    // Negative distances count as 0.
    const float d = std::max(0.0f, distance);
    float visible = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            // From 0 to 300, a distance of 75 leaves 225 / 300 = 0.75 visible, so the fog is 0.25.
            // An end before the start is also treated as a wall, at fogEndDistance.
            const float span = fogEndDistance - fogStartDistance;
            // A zero span is a wall: nothing before it, everything after.
            visible = span > 0.0f ? (fogEndDistance - d) / span : (d < fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            visible = std::exp(-fogDensity * d);
            break;
        case FogMode::ExponentialSquared:
            // A density of 0.01 at distance 100 gives exp(-1), about 0.37 visible.
            visible = std::exp(-(fogDensity * d) * (fogDensity * d));
            break;
    }
    // The clamp matters for linear fog, whose value leaves 0..1 outside the start and end
    // distances.
    return 1.0f - Mathf::Clamp01(visible);
}

}  // namespace engine
