/*
 * Writes MaxSpeedKMH into a train that enters, then latches. While isSpeedModified is set, further
 * entries are ignored; the checkpoint event wired in Start clears it. Colliders that yield no
 * train leave the latch open.
 */
#include "level_objects/ModifySplineTrainSpeedZone.h"

#include "engine/scene/Fields.h"
#include "level/LevelController.h"
#include "level_objects/SplineTrain.h"

void ModifySplineTrainSpeedZone::Describe(engine::Fields<ModifySplineTrainSpeedZone>& f) {
    f("MaxSpeedKMH", &ModifySplineTrainSpeedZone::MaxSpeedKMH);
}

void ModifySplineTrainSpeedZone::Start() {
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ModifySplineTrainSpeedZone::OnTriggerEnter(engine::Collider& other) {
    if (isSpeedModified) return;
    SplineTrain* train = SplineTrain::GetTrainOrNull(other);
    if (!train) return;
    train->currentMaxSpeedKMH = MaxSpeedKMH;
    isSpeedModified = true;
}
