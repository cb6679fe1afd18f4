#pragma once

#include "engine/scene/Fields.h"

/// How hard and how long one shake is.
struct CameraShakeValues {
    static void Describe(engine::Fields<CameraShakeValues>& f) {
        f("intensity", &CameraShakeValues::intensity);
        f("duration", &CameraShakeValues::duration);
    }

    float intensity = 0;
    float duration = 0;
};
