#include "modes/endless/EndlessNewLife.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/FailReason.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessCamera.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/SpecialLevelCinematic.h"
#include "ui/GameUI.h"
#include "vehicles/CarController.h"

EndlessNewLife* EndlessNewLife::Instance = nullptr;

using engine::Quaternion;
using engine::Vector3;

void EndlessNewLife::Describe(engine::Fields<EndlessNewLife>& f) {
    f("spawnHeight", &EndlessNewLife::spawnHeight);
    f("spawnVelocity", &EndlessNewLife::spawnVelocity);
    f("supportHandler", &EndlessNewLife::supportHandler);
}

void EndlessNewLife::Awake() {
    if (!Instance) Instance = this;
    if (!IEndlessLives::Instance) IEndlessLives::Instance = this;
}

void EndlessNewLife::Start() {
    if (LevelController* level = LevelController::Instance) {
        playerCar_ = level->PlayerCar.Get();
        carSet_ = level->OnPlayerCarSet.Add([this] {
            if (LevelController::Instance) playerCar_ = LevelController::Instance->PlayerCar.Get();
            // The new car may come a few frames after the revive: the teleport counts from it.
            if (awaitingCar_) {
                awaitingCar_ = false;
                teleportIn_ = TeleportDelay;
            }
        });
    }
}

void EndlessNewLife::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IEndlessLives::Instance == this) IEndlessLives::Instance = nullptr;
}

void EndlessNewLife::NewLife() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    if (!car) return;
    if (Instance) Instance->startX = car->transform().Position().x;
    car->SetDead(FailReason::KillZoned);
}

void EndlessNewLife::AddManager(engine::Transform* trans, EndlessRoadGapManager* gapM,
                                SpecialLevelCinematic* cinematic) {
    EndlessNewLife* self = Instance;
    if (!self || !trans) return;
    // The oldest checkpoints are far behind the car by the time the queue is full.
    if (static_cast<int>(self->pending_.Size()) >= MaxManagers) self->pending_.PopFront();
    self->pending_.PushBack({trans, gapM, cinematic});
}

void EndlessNewLife::RemoveManager() {
    EndlessNewLife* self = Instance;
    if (!self || self->pending_.Empty()) return;
    self->lastGapManager = self->pending_.Front().gapManager;
    self->pending_.PopFront();
}

void EndlessNewLife::RoadRestartedAt(const SpecialLevelCinematic* changePiece) {
    EndlessNewLife* self = Instance;
    if (!self || !changePiece) return;
    std::size_t old = 0;
    while (old < self->pending_.Size() && self->pending_[old].cinematic.Get() != changePiece) ++old;
    // Without the piece's own checkpoint the queue cannot be split by road.
    if (old == self->pending_.Size()) return;
    for (; old > 0; --old) self->pending_.PopFront();
}

Quaternion EndlessNewLife::SpawnRotation(const Quaternion& plankRotation) {
    // The car keeps its road yaw; of the plank it takes the pitch only, and
    // none from a plank steeper than 50 degrees.
    float pitch = plankRotation.EulerAngles().x;
    if (pitch > 180) pitch -= 360;
    if (std::fabs(pitch) > 50) pitch = 0;
    return Quaternion::Euler(pitch, 90, 0);
}

void EndlessNewLife::FreeFlameWheelsUpTo(float x) {
    const CarController* car = playerCar_.Get();
    const float carX = car ? car->transform().Position().x : startX;
    if (EndlessRoadCreator* road = EndlessRoadCreator::Instance) road->ResetPassedFlamewheelsOnNewLife(carX, x);
}

void EndlessNewLife::HeadPose(float carX, Vector3& point, Quaternion& rotation) const {
    const NewLifeManager& head = pending_.Front();
    const engine::Transform* t = head.trans.Get();
    const SpecialLevelCinematic* piece = head.cinematic.Get();
    if (!piece) {
        const Vector3 p = t ? t->Position() : Vector3::zero();
        const EndlessRoadGapManager* gap = head.gapManager.Get();
        // Above the road where the car is put, not its middle: a stretch that starts going down
        // would otherwise have the car thrown in under its first plank.
        const float road = gap ? gap->RoadHeightBefore(SpawnBack, p.y) : p.y;
        point = {p.x - SpawnBack, road + spawnHeight, p.z};
        rotation = SpawnRotation(gap ? gap->GetFirstPlankRotation() : (t ? t->Rotation() : Quaternion::identity()));
        return;
    }
    const engine::Transform* start = piece->StartPoint.Get();
    const engine::Transform* spawn = piece->newLifeSpawn.Get();
    const bool inside = piece->inCinematic && !(piece->changeBiomeCinematic && !piece->teleported());
    (void)carX;
    if (!inside && start) {
        point = start->Position() + Vector3{0, 5, 0};
        rotation = SpawnRotation(start->Rotation());
    } else if (spawn) {
        point = spawn->Position();
        rotation = SpawnRotation(spawn->Rotation());
    } else {
        point = t ? t->Position() : Vector3::zero();
        rotation = SpawnRotation(Quaternion::identity());
    }
}

Vector3 EndlessNewLife::GetLatestGapLocation() {
    while (!pending_.Empty()) {
        const NewLifeManager& head = pending_.Front();
        EndlessRoadGapManager* gap = head.gapManager.Get();
        // A stretch gone back to the pool is no checkpoint any more.
        if (!head.trans.Get()) {
            pending_.PopFront();
            continue;
        }
        // A checkpoint behind the place of death is passed, entered or not (a stretch
        // jumped over never counts as entered), unless the car died inside that piece.
        const SpecialLevelCinematic* piece = head.cinematic.Get();
        const bool behind = head.trans->Position().x < startX && !(piece && piece->inCinematic);
        if (!behind && (piece || !gap || !gap->started())) break;
        if (gap) gap->StartDropping();
        pending_.PopFront();
    }
    if (pending_.Empty()) {
        // No checkpoint ahead: the car comes back where it died, above the road laid there.
        const EndlessRoadCreator* road = EndlessRoadCreator::Instance;
        const std::optional<float> laid = road ? road->LaidHeightAt(startX) : std::nullopt;
        const Vector3 point{startX, laid.value_or(0) + spawnHeight, 0};
        if (EndlessDeathBox* box = EndlessDeathBox::Instance) box->UpdatePlanksAndDeathBox(startX);
        respawn_ = {point, SpawnRotation(Quaternion::identity()), true};
        return point;
    }
    const NewLifeManager& head = pending_.Front();
    const float headX = head.trans.Get()->Position().x;
    Vector3 point;
    Quaternion rotation;
    HeadPose(startX, point, rotation);
    // Up to where the car comes back: a cinematic piece's start lies before its floor entry.
    if (EndlessDeathBox* box = EndlessDeathBox::Instance) box->UpdatePlanksAndDeathBox(std::min(headX, point.x));
    const SpecialLevelCinematic* piece = head.cinematic.Get();
    FreeFlameWheelsUpTo(piece ? point.x : headX - 5);
    respawn_ = {point, rotation, true};
    return point;
}

void EndlessNewLife::ResetEndlessNewLife() {
    LevelController* level = LevelController::Instance;
    if (level) {
        level->SetEndlessNewLifeActivated();
        level->ResumeGame();
    }
    newLives += 1;
    IsNewLife = true;
    teleportIn_ = -1;
    CarController* car = playerCar_.Get();
    if (!car) {
        teleportIn_ = TeleportDelay;
        return;
    }
    awaitingCar_ = true;
    car->checkpointPosition = GetLatestGapLocation();
    car->checkpointRotation = Quaternion::Euler(0, 90, 0);
    car->GotoCheckPoint();
}

void EndlessNewLife::NewLifeWithoutCancel(float delay) { teleportIn_ = delay; }

void EndlessNewLife::Update() {
    const float dt = engine::Time::DeltaTime();
    if (teleportIn_ >= 0 && (teleportIn_ -= dt) < 0) Teleport();
    if (launchIn_ >= 0 && (launchIn_ -= dt) < 0) LaunchPlayer();
    if (showPlankIn_ >= 0 && (showPlankIn_ -= dt) < 0)
        if (EndlessRoadGapManager* gap = lastGapManager.Get()) gap->SetLastPlankForNewLife(true);
}

void EndlessNewLife::Teleport() {
    IsNewLife = false;
    teleportIn_ = -1;
    const bool checkpoint = !pending_.Empty() && pending_.Front().trans.Get();
    // Without a checkpoint the car is held where the respawn put it, if it did.
    if (!checkpoint && !respawn_.set) return;
    if (EndlessRoadGapManager* gap = lastGapManager.Get()) {
        gap->StartDropping();
        gap->SetLastPlankForNewLife(false);
    }
    Vector3 point;
    Quaternion rotation;
    if (checkpoint) HeadPose(startX, point, rotation);
    // The new car, set at the respawn point, may already have passed the head checkpoint:
    // it stays where it was put, not at the next checkpoint on.
    if (respawn_.set) {
        point = respawn_.point;
        rotation = respawn_.rotation;
        respawn_.set = false;
    }
    if (EndlessRoadGapManager* head = checkpoint ? pending_.Front().gapManager.Get() : nullptr;
        head && !head->started())
        head->holdForNewLife = StretchHold;
    if (EndlessCamera* camera = EndlessCamera::Instance) camera->SetFollowTarget(true);
    if (LevelController* level = LevelController::Instance) {
        level->SetCarRBisKinematic(true);
        if (CarController* car = level->PlayerCar.Get())
            if (engine::Rigidbody* body = car->RB.Get()) body->SetVelocity(Vector3::zero());
        level->SetPlayerCarPosition(point);
        level->SetPlayerCarRotation(rotation);
    }
    if (EndlessSupportHandler* supports = supportHandler.Get()) supports->SetNewLifeValues(startX, point.x);
    if (EndlessDeathBox* box = EndlessDeathBox::Instance) box->Once = false;
    if (EndlessChallengeManager* missions = EndlessChallengeManager::Instance) missions->ResetMissionOnNewLife();
    if (GameUI* ui = GameUI::Instance) ui->StartCountdown(CountdownLength);
    launchIn_ = CountdownLength;
}

void EndlessNewLife::LaunchPlayer() {
    launchIn_ = -1;
    LevelController* level = LevelController::Instance;
    if (!level) return;
    level->SetCarRBisKinematic(false);
    if (CarController* car = level->PlayerCar.Get())
        if (engine::Rigidbody* body = car->RB.Get()) body->SetVelocity(car->transform().Forward() * spawnVelocity);
    if (lastGapManager.Get()) showPlankIn_ = LastPlankDelay;
}
