/*
 * Holds what the hand-made road pieces share: their marker points, the current player car and the
 * way a piece is laid against the road.
 */
#include "modes/endless/SpecialLevelPartEndless.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

void SpecialLevelPartEndless::Describe(engine::Fields<SpecialLevelPartEndless>& f) {
    f("StartPoint", &SpecialLevelPartEndless::StartPoint);
    f("EndPoint", &SpecialLevelPartEndless::EndPoint);
    f("DeathBoxHeight", &SpecialLevelPartEndless::DeathBoxHeight);
    f("newLifeSpawn", &SpecialLevelPartEndless::newLifeSpawn);
}

void SpecialLevelPartEndless::Start() {
    // Reads the car already there, then subscribes so that a later change of car replaces it.
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar.Get();
        carSet_ = level->OnPlayerCarSet.Add([this] { OnPlayerCarSet(); });
    }
}

void SpecialLevelPartEndless::OnPlayerCarSet() {
    if (LevelController* level = LevelController::Instance) playerCar = level->PlayerCar.Get();
}

void SpecialLevelPartEndless::PlaceStartAt(const engine::Vector3& location) {
    const engine::Transform* start = StartPoint.Get();
    // The offset from origin to start is kept. An origin at 100 with its start at 130, placed at
    // 500, moves to 470; without a start point the origin itself goes to the location.
    const engine::Vector3 local = start ? start->Position() - transform().Position() : engine::Vector3::zero();
    transform().SetPosition(location - local);
}
