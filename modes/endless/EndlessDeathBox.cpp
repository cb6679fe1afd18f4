#include "modes/endless/EndlessDeathBox.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPlank.h"
#include "vehicles/CarController.h"

EndlessDeathBox* EndlessDeathBox::Instance = nullptr;

void EndlessDeathBox::Describe(engine::Fields<EndlessDeathBox>& f) {
    f("boxCollider", &EndlessDeathBox::boxCollider);
    f("yPosition", &EndlessDeathBox::yPosition);
}

void EndlessDeathBox::Awake() {
    Instance = this;
    positions.Reserve(ReservedPositions);
    if (const engine::BoxCollider* box = boxCollider.Get()) armedLayer_ = box->gameObject().Layer();
}

void EndlessDeathBox::Start() {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    Listen(level->OnGameReseted, [this] { yPosition = -50; });
    Listen(level->OnPlayerCarSet, [this] { FollowLevelCar(); });
    // A car already in is followed from the first frame.
    if (!playerCar && level->PlayerCar) FollowLevelCar();
}

void EndlessDeathBox::FollowLevelCar() {
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        car = playerCar ? &playerCar->transform() : nullptr;
    }
}

void EndlessDeathBox::OnDestroy() {
    StopListening();
    if (Instance == this) Instance = nullptr;
}

void EndlessDeathBox::SetCarController(CarController* c) {
    if (playerCar || !c) return;
    playerCar = c;
    car = &c->transform();
}

void EndlessDeathBox::AddToQueue(float x, float y, bool cinematic) {
    if (positions.Size() >= static_cast<std::size_t>(ReservedPositions)) positions.PopFront();
    positions.PushBack({{x, y}, cinematic, backToOrigo});
}

void EndlessDeathBox::UpdatePlanksAndDeathBox(float x) {
    while (!positions.Empty() && x > positions.Front().Position.x && !(backToOrigo && positions.Front().restarted))
        positions.PopFront();
    // The car comes back there: its floor is the road's at the respawn point, not the one where it died.
    if (positions.Empty() || (backToOrigo && positions.Front().restarted)) return;
    const deathBoxPosition& head = positions.Front();
    yPosition = head.Position.y - FloorDepth;
    xPosition = head.Position.x;
    cinematicFloor_ = head.cinematic;
}

void EndlessDeathBox::SetArmed(bool armed) {
    // Off by layer, not by the collider's switch, which would rebuild its shape.
    if (armed == armed_) return;
    armed_ = armed;
    if (engine::BoxCollider* box = boxCollider.Get())
        box->gameObject().SetLayer(armed ? armedLayer_ : EndlessPlank::IdleLayer);
}

void EndlessDeathBox::TakeHead() {
    const deathBoxPosition& head = positions.Front();
    yPosition = head.Position.y - FloorDepth;
    xPosition = head.Position.x;
    cinematicFloor_ = head.cinematic;
    positions.PopFront();
}

void EndlessDeathBox::MovedToRestartedRoad() {
    backToOrigo = false;
    while (!positions.Empty() && !positions.Front().restarted) positions.PopFront();
    // Until now the floor was the old road's, far from where the car is.
    if (!positions.Empty()) TakeHead();
}

bool EndlessDeathBox::CinematicMarker(float& y) const {
    if (!positions.Empty() && positions.Front().cinematic) {
        y = positions.Front().Position.y + CinematicDepth;
        return true;
    }
    if (cinematicFloor_) {
        y = yPosition + FloorDepth + CinematicDepth;
        return true;
    }
    return false;
}

void EndlessDeathBox::Update() {
    const engine::Transform* followed = car.Get();
    if (!followed || positions.Empty()) return;
    engine::Transform& t = transform();
    const engine::Vector3 carPosition = followed->Position();
    const float boxX = t.Position().x;
    if (backToOrigo && carPosition.x < OrigoReach) MovedToRestartedRoad();
    if (!positions.Empty()) {
        const deathBoxPosition& head = positions.Front();
        SetArmed(!head.cinematic);
        // The restarted road's entries wait until the car has been moved there.
        const bool awaitingMoveBack = backToOrigo && head.Position.x < OrigoReach;
        if (!awaitingMoveBack && (head.Position.x <= boxX || boxX > xPosition + 20) &&
            carPosition.y > head.Position.y - FloorDepth)
            TakeHead();
        // Entries left behind a car put further on, lower down (a new life), can never be taken:
        // dropped, not taken, so the floor does not rise over it, they no longer hold up the queue.
        while (!awaitingMoveBack && !positions.Empty() && positions.Front().Position.x + 20 < boxX &&
               carPosition.y <= positions.Front().Position.y - FloorDepth)
            positions.PopFront();
    }
    t.SetPosition({carPosition.x, yPosition, carPosition.z});
    // A cinematic piece has no floor of its own, but a car that deep below it has left it for good.
    if (float marker = 0; CinematicMarker(marker) && carPosition.y < marker - FloorDepth) Fire();
}

void EndlessDeathBox::Fire() {
    const CarController* player = playerCar.Get();
    if (!player || Once || !player->IsAlive) return;
    Once = true;
    EndlessNewLife::NewLife();
}

void EndlessDeathBox::OnTriggerEnter(engine::Collider& other) {
    const CarController* player = playerCar.Get();
    if (!player || Once || player->carCapsuleCollider.Get() != &other) return;
    Once = true;
    EndlessNewLife::NewLife();
}
