/*
 * Runs one obstacle piece of the endless road from its placing until the car has left it behind.
 * AwakeFunctions gathers the props once and leaves bulbs and flame wheels off; ResetCinematicPiece
 * switches them on when the handler places the piece. In each late update CheckAt compares the
 * car's x with the piece's markers and sets its flags as they are passed. The biome-change piece
 * also shifts itself and the car back towards the origin on the way. Past the end, inUse is
 * cleared and canBeRemoved set, which lets the handler schedule the piece again and park it.
 */
#include "modes/endless/SpecialLevelCinematic.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/Explosion.h"
#include "level_objects/FreeObject.h"
#include "modes/endless/BulbArrowEndless.h"
#include "modes/endless/EndlessAnalyticsManager.h"
#include "modes/endless/EndlessCamera.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/FlameWheel.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "vehicles/CarController.h"

using engine::Vector3;

void SpecialLevelCinematic::Describe(engine::Fields<SpecialLevelCinematic>& f) {
    f.Base<SpecialLevelPartEndless>();
    f("Name", &SpecialLevelCinematic::Name);
    f("changeBiomeCinematic", &SpecialLevelCinematic::changeBiomeCinematic);
    f("changeLocation", &SpecialLevelCinematic::changeLocation);
    f("changeCam", &SpecialLevelCinematic::changeCam);
    f("flameWheelParents", &SpecialLevelCinematic::flameWheelParents);
    f("flameWheelTemplate", &SpecialLevelCinematic::flameWheelTemplate);
    f("activatables", &SpecialLevelCinematic::activatables);
    f("deactivatables", &SpecialLevelCinematic::deactivatables);
}

void SpecialLevelCinematic::AwakeFunctions() {
    std::vector<FreeObject*> props;
    gameObject().GetComponentsInChildren(props, true);
    freeObjects.assign(props.begin(), props.end());
    std::vector<Explosion*> blasts;
    gameObject().GetComponentsInChildren(blasts, true);
    explosions.assign(blasts.begin(), blasts.end());
    std::vector<BulbArrowEndless*> bulbs;
    gameObject().GetComponentsInChildren(bulbs, true);
    bulbArrows.assign(bulbs.begin(), bulbs.end());
    // Each parent that still exists gets its own wheel, laid on it with no offset or rotation;
    // missing parents are skipped.
    if (engine::Template* ring = flameWheelTemplate.Get()) {
        for (const auto& parent : flameWheelParents) {
            engine::Transform* p = parent.Get();
            if (!p) continue;
            engine::GameObject* o = engine::World::Current().Instantiate(*ring, p);
            if (!o) continue;
            o->transform().SetLocalPosition(Vector3::zero());
            o->transform().SetLocalEulerAngles(Vector3::zero());
            if (FlameWheel* wheel = o->GetComponentInChildren<FlameWheel>(true)) flameWheels.emplace_back(wheel);
        }
    }
    // Has to come last, as it reaches only the bulbs and wheels gathered above.
    DisablePiece();
}

void SpecialLevelCinematic::DisablePiece() {
    for (const auto& b : bulbArrows)
        if (BulbArrowEndless* bulb = b.Get()) bulb->SetEnabled(false);
    for (const auto& w : flameWheels)
        if (FlameWheel* wheel = w.Get()) wheel->SetEnabled(false);
}

float SpecialLevelCinematic::GetLength() const {
    return EndPoint && StartPoint ? EndPoint->Position().x - StartPoint->Position().x : 0.f;
}

// Gives 0 while changeBiomeCinematic is unset, so BuildCycle sets that flag before it asks.
float SpecialLevelCinematic::GetTransitionSpot() const {
    return changeBiomeCinematic && changeLocation && StartPoint
               ? changeLocation->Position().x - StartPoint->Position().x
               : 0.f;
}

void SpecialLevelCinematic::ResetCinematicPiece() {
    // A piece the car never entered has nothing to undo here: CheckAt sets the other three flags
    // only once inCinematic is set. Bulbs and wheels are switched on in either case, since
    // DisablePiece turned them off.
    if (inCinematic) {
        inCinematic = canBeRemoved = removedManager = teleported_ = false;
        for (const auto& o : activatables)
            if (engine::GameObject* g = o.Get()) g->SetActive(true);
        for (const auto& o : deactivatables)
            if (engine::GameObject* g = o.Get()) g->SetActive(false);
        for (const auto& p : freeObjects)
            if (FreeObject* prop = p.Get()) {
                prop->SetEnabled(true);
                prop->ForceResetFreeObject();
            }
        for (const auto& e : explosions)
            if (Explosion* blast = e.Get()) blast->ForceResetExplosion();
    }
    for (const auto& b : bulbArrows)
        if (BulbArrowEndless* bulb = b.Get()) bulb->SetEnabled(true);
    for (const auto& w : flameWheels)
        if (FlameWheel* wheel = w.Get()) {
            wheel->SetEnabled(true);
            wheel->LockWheelOnSet();
        }
}

void SpecialLevelCinematic::CheckToRemoveNewLife() {
    const CarController* car = playerCar.Get();
    if (canBeRemoved || !car) return;
    CheckAt(car->transform().Position().x);
}

void SpecialLevelCinematic::CheckAt(float x) {
    if (canBeRemoved) return;
    const float startX = StartPoint ? StartPoint->Position().x : 0.f;
    const float endX = EndPoint ? EndPoint->Position().x : 0.f;
    // The first frame with the car strictly between both ends opens the piece; the steps below
    // wait for it.
    if (startX < x && x < endX && !inCinematic) {
        inCinematic = true;
        if (EndlessAnalyticsManager* stats = EndlessAnalyticsManager::Instance)
            stats->SetTemplateValues(Name, startX, endX);
    }
    if (!inCinematic) return;
    if (changeBiomeCinematic && changeLocation && x > changeLocation->Position().x) {
        // Clearing the flag makes the teleport happen once per pass; BuildCycle sets it again when
        // it schedules the piece anew.
        changeBiomeCinematic = false;
        teleported_ = true;
        if (InfiniteBackground* background = InfiniteBackground::Instance) background->SetFog();
        Teleport();
        // x still holds the place before the teleport. With the start at 5200, the end at 6200 and
        // x at 5900, the end now lies at 1000, and going on would find 5900 > 1050 and retire the
        // piece under the car.
        return;
    }
    if (!removedManager && newLifeSpawn && x > newLifeSpawn->Position().x) {
        removedManager = true;
        EndlessNewLife::RemoveManager();
    }
    if (x > (EndPoint ? EndPoint->Position().x : 0.f) + 50) {
        canBeRemoved = true;
        inUse = false;
        DisablePiece();
    }
}

void SpecialLevelCinematic::Teleport() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    // Taken before the piece moves, because the car needs the same shift. A start at (5200, 30)
    // and a car at (5900, 32) end up at (0, 0) and (700, 2); z stays as it was.
    const Vector3 s = StartPoint ? StartPoint->Position() : Vector3::zero();
    transform().SetPosition(transform().Position() - Vector3{s.x, s.y, 0});
    teleports += 1;
    EndlessNewLife::RoadRestartedAt(this);
    if (!car) return;
    const Vector3 before = car->transform().Position();
    const Vector3 after{before.x - s.x, before.y - s.y, before.z};
    level->SetPlayerCarPosition(after);
    // The camera gets the shift itself, (-5200, -30, 0) in that example, not the new position.
    if (EndlessCamera* cameras = EndlessCamera::Instance) cameras->CarTeleported(after - before);
    if (::EndlessRoadCreator* road = ::EndlessRoadCreator::Instance) {
        road->ResetAllDroppingPieces();
        // The road's difficulty goes on growing: its start moves with the car.
        road->playerStartX -= s.x;
    }
    // The handler moved on to the next biome when it placed this piece, so the goal is set by the
    // new biome's length.
    if (SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance) parts->ChangeGoalLocation();
    if (EndlessChallengeManager* missions = EndlessChallengeManager::Instance) missions->distanceLastX = after.x;
    if (EndlessPointManager* points = EndlessPointManager::Instance) points->SetLastPlayerX(after.x);
}
