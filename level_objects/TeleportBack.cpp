/*
 * Compares the straight-line distance from the recorded start with the limit every frame.
 */
#include "level_objects/TeleportBack.h"

#include "engine/scene/Transform.h"

void TeleportBack::Update() {
    if (engine::Vector3::Distance(transform().Position(), origPos) > DistanceToMoveBeforeTeleportBack)
        transform().SetPosition(origPos);
}
