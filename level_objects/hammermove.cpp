/*
 * Swings the object by setting its z angle from a sine of the summed frame time, writing x and y
 * back as read; a runningTime set in the data shifts the starting phase.
 */
#include "level_objects/hammermove.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

void hammermove::Describe(engine::Fields<hammermove>& f) {
    f("maxAngle", &hammermove::maxAngle)("runningTime", &hammermove::runningTime);
}

void hammermove::Update() {
    runningTime += engine::Time::DeltaTime();
    angle = maxAngle * std::sin(runningTime);
    const engine::Vector3 e = transform().EulerAngles();
    transform().SetEulerAngles({e.x, e.y, angle});
}
