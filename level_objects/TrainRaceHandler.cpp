/*
 * Fails the player's car with TrainDefeat when this object touches a trigger tagged as the goal,
 * unless the player has already reached it or no player car exists.
 */
#include "level_objects/TrainRaceHandler.h"

#include "core/FailReason.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectTags.h"
#include "vehicles/CarController.h"

void TrainRaceHandler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Goal)) return;
    LevelController* level = LevelController::Instance;
    CarController* player = level ? level->PlayerCar.Get() : nullptr;
    if (!player || player->IsGoalReached) return;
    player->SetDead(FailReason::TrainDefeat);
}
