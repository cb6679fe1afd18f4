/*
 * A car's collider entering the trigger puts one scene object at another's world position;
 * rotation, scale and parent are left alone. Start hands each missing reference to
 * LevelObjectCars::Refuse, and the trigger looks both up again, so with either one gone the entry
 * does nothing.
 */
#include "level_objects/QuickTransformPosition.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/LevelObjectTags.h"

void QuickTransformPosition::Start() {
    if (!objectToMove) LevelObjectCars::Refuse(gameObject(), "QuickTransformPosition", "object to move");
    if (!newPositionObject) LevelObjectCars::Refuse(gameObject(), "QuickTransformPosition", "new position object");
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void QuickTransformPosition::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    engine::GameObject* moved = objectToMove.Get();
    const engine::GameObject* target = newPositionObject.Get();
    if (moved && target) moved->transform().SetPosition(target->transform().Position());
}
