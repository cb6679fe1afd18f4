/*
 * Watches the player's car each frame and frees the tile once the car has been between its two
 * points and then left them far behind on either side. The car reference is taken at start and
 * renewed when the level announces a new car. A freed tile is not checked again until
 * ResetBackground clears canBeMoved.
 */
#include "modes/endless/BackgroundPart.h"

#include "level/LevelController.h"
#include "vehicles/CarController.h"

void BackgroundPart::Describe(engine::Fields<BackgroundPart>& f) {
    f("StartPoint", &BackgroundPart::StartPoint);
    f("EndPoint", &BackgroundPart::EndPoint);
}

void BackgroundPart::Start() {
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] {
            if (LevelController* l = LevelController::Instance) playerCar = l->PlayerCar;
        });
    }
}

void BackgroundPart::OnDestroy() { StopListening(); }

void BackgroundPart::LateUpdate() {
    const CarController* car = playerCar.Get();
    const engine::Transform* start = StartPoint.Get();
    const engine::Transform* end = EndPoint.Get();
    if (canBeMoved || !car || !start || !end) return;
    const float x = car->transform().Position().x;
    if (!entered) {
        if (start->Position().x < x && x < end->Position().x) {
            entered = true;
        } else {
            return;
        }
    }
    // A tile from 0 to 100 is freed at x below -300 or above 400. Clearing entered means that,
    // after being moved, it must be driven over before it can be freed again.
    if (x < start->Position().x - 300 || x > end->Position().x + 300) {
        canBeMoved = true;
        entered = false;
    }
}
