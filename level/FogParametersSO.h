/*
 * Holds a fog colour, a distance range and the length and easing of the fade towards them, as
 * plain data with defaults and named fields.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// One look of the menu backdrop's fog, faded to when its section opens.
class FogParametersSO : public engine::SettingsAsset {
public:
    // A new setting needs a line here too, or it cannot be reached by name.
    static void Describe(engine::Fields<FogParametersSO>& f) {
        f("fogColor", &FogParametersSO::fogColor);
        f("startDistance", &FogParametersSO::startDistance);
        f("endDistance", &FogParametersSO::endDistance);
        f("transitionTimeInSeconds", &FogParametersSO::transitionTimeInSeconds);
        f("Easing", &FogParametersSO::Easing);
    }

    engine::Color fogColor{0, 0, 0, 0};
    float startDistance = 1;
    float endDistance = 200;
    float transitionTimeInSeconds = 1;
    engine::Ease Easing = engine::Ease::InQuad;
};
