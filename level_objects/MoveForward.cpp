/*
 * Steps the position along Direction by Speed times the frame time.
 */
#include "level_objects/MoveForward.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

void MoveForward::Update() {
    transform().SetPosition(transform().Position() + Direction * (Speed * engine::Time::DeltaTime()));
}
