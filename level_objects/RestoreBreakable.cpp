/*
 * Start records the original prop's world position, world rotation and local scale; each
 * checkpoint activation then destroys the present prop and builds a new one from the template with
 * those values.
 */
#include "level_objects/RestoreBreakable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"

void RestoreBreakable::Start() {
    if (engine::GameObject* o = originalObject.Get()) {
        position_ = o->transform().Position();
        rotation_ = o->transform().Rotation();
        scale_ = o->transform().LocalScale();
    }
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void RestoreBreakable::OnCheckpoint() {
    engine::World& world = engine::World::Current();
    if (engine::GameObject* o = originalObject.Get()) world.Destroy(o);
    const engine::Template* prop = breakableTemplate.Get();
    if (!prop) return;
    engine::GameObject* root = LevelController::Instance ? LevelController::Instance->LevelTransform() : nullptr;
    engine::GameObject* copy = world.Instantiate(*prop, position_, rotation_, root ? &root->transform() : nullptr);
    // Instantiate is given only position and rotation, so the scale follows separately.
    copy->transform().SetLocalScale(scale_);
    // The reference moves on to the copy, so the next checkpoint destroys this one.
    originalObject = copy;
}
