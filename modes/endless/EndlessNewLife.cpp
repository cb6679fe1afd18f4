#include "modes/endless/EndlessNewLife.h"

#include "core/FailReason.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "vehicles/CarController.h"

EndlessNewLife* EndlessNewLife::Instance = nullptr;

void EndlessNewLife::Awake() {
    if (!Instance) Instance = this;
}

void EndlessNewLife::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EndlessNewLife::NewLife() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    if (!car) return;
    if (Instance) Instance->startX = car->transform().Position().x;
    car->SetDead(FailReason::KillZoned);
}

void EndlessNewLife::AddManager(const engine::Transform& where, EndlessRoadGapManager* manager, bool cinematic) {
    EndlessNewLife* self = Instance;
    if (!self) return;
    // The oldest starts are far behind the car by the time the list is full.
    if (static_cast<int>(self->pending_.Size()) >= MaxManagers) self->pending_.PopFront();
    self->pending_.PushBack({where.Position(), manager, cinematic});
}

void EndlessNewLife::RemoveManager() {
    EndlessNewLife* self = Instance;
    if (!self || self->pending_.Empty()) return;
    self->latestGap_ = self->pending_.Front().position;
    self->pending_.PopFront();
}
