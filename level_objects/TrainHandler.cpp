/*
 * Records position and rotation at start and listens for checkpoint activation, which writes both
 * back to the transform in one call.
 */
#include "level_objects/TrainHandler.h"

#include "engine/scene/Transform.h"
#include "level/LevelController.h"

void TrainHandler::Start() {
    position_ = transform().Position();
    rotation_ = transform().Rotation();
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void TrainHandler::OnCheckpoint() { transform().SetPositionAndRotation(position_, rotation_); }
