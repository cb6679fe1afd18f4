#pragma once

#include "engine/graphics/AmbientMode.h"
#include "engine/graphics/FogMode.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

/// The global look of the world: fog, ambient light and the sky drawn behind
/// cameras that clear to the sky. One set is current; levels change it.
class RenderSettings {
public:
    static void Describe(Fields<RenderSettings>& f);

    /// The settings every renderer draws with.
    static RenderSettings& Current();
    /// Puts the current settings back to the defaults.
    static void Reset() { Current() = RenderSettings{}; }

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    AmbientMode ambientMode = AmbientMode::Trilight;
    /// The flat ambient colour (and the sky colour of the three).
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
    Color ambientEquatorColor{0.11f, 0.13f, 0.13f, 1.0f};
    Color ambientGroundColor{0.05f, 0.04f, 0.03f, 1.0f};
    float ambientIntensity = 1.0f;

    /// The sky behind cameras that clear to it: a blend from the zenith down
    /// to the horizon and from the horizon down to the nadir.
    Color skyTopColor{0.33f, 0.55f, 0.85f, 1.0f};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    Color skyBottomColor{0.45f, 0.45f, 0.45f, 1.0f};

    /// The ambient colour a surface facing `up` (-1 down .. 1 up) receives.
    Color AmbientFor(float up) const;
    /// How much of the fog colour covers something `distance` away, 0..1.
    float FogAmount(float distance) const;
};

}  // namespace engine
